#pragma once
// What the win and lose screens share: a staged title whose end reveals the leave button.
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "ui/UICanvasBase.h"
#include "ui/UIResultTitle.h"

class UIResultScreen : public UICanvasBase {
 public:
  // Authored.
  engine::Ref<UIResultTitle> m_UiTitle;
  engine::Ref<engine::Button> m_Button;
  // Optional: a full-screen area behind the button that leaves too, shown with the button.
  engine::Ref<engine::Button> m_TapArea;

  bool IsClicked() const { return isClicked_; }
  void ShowButton();
  virtual void OnClick();

  void Awake() override;
  void OnDestroy() override;

 protected:
  void Leave();

 private:
  bool isClicked_ = false;
  engine::EventHandle endHandle_ = 0;
  engine::EventHandle clickHandle_ = 0;
  engine::EventHandle tapHandle_ = 0;
};
