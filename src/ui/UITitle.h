#pragma once
// The title screen: waits for a tap on its start button, then fades out.
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "ui/UICanvasBase.h"

class UITitle : public UICanvasBase {
 public:
  // Authored.
  engine::Ref<engine::Button> m_Button;
  // A press on the button that turns into a drag this long (pixels) starts at once, so that the
  // first steer is not lost waiting for the finger to lift. 0 or less: taps only.
  float m_DragStartDistance = 0.0f;

  bool IsClicked() const { return isClicked_; }
  void OnClick();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool isClicked_ = false;
  engine::EventHandle clickHandle_ = 0;
};
