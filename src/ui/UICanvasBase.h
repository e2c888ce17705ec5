#pragma once
// A full-screen UI: shown and hidden at once, left through its button by a one-second fade.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "motion/SimpleAnim.h"
#include "ui/UICanvasGroupAlphaChanger.h"

class UICanvasBase : public engine::Behaviour {
 public:
  // Authored.
  engine::Ref<UICanvasGroupAlphaChanger> _canvasGroupAlphaChanger;
  // Played from their default clip each time the screen shows (titles popping in).
  std::vector<engine::Ref<SimpleAnim>> m_ShowAnims;

  UICanvasGroupAlphaChanger* CanvasGroupAlphaChanger() const {
    return _canvasGroupAlphaChanger.Get();
  }
  // The screen is fading.
  bool IsWaiting() const;

  void Show();
  void Hide();

 protected:
  virtual void DoShow() {}
  virtual void DoHide() {}
  // The one-second fade-out that leaving a screen starts.
  void FadeOut();
};
