#pragma once
// A full-screen UI: shown and hidden at once, left through its button by a one-second fade.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/UICanvasGroupAlphaChanger.h"

class UICanvasBase : public engine::Behaviour {
 public:
  // Authored.
  engine::Ref<UICanvasGroupAlphaChanger> _canvasGroupAlphaChanger;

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
