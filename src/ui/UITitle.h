#pragma once
// The title screen: waits for a tap on its start button, then fades out.
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "ui/UICanvasBase.h"

class UITitle : public UICanvasBase {
 public:
  // Authored.
  engine::Ref<engine::Button> m_Button;

  bool IsClicked() const { return isClicked_; }
  void OnClick();

  void Awake() override;
  void OnDestroy() override;

 private:
  bool isClicked_ = false;
  engine::EventHandle clickHandle_ = 0;
};
