#pragma once
// Grows its button's rectangle about its centre until it is at least
// ScreenSafeArea::MinTouchTarget() pixels each way on screen; never below the authored size, and
// back to it when the screen no longer needs more (the phone turned upright again).
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

class MinTouchTarget : public Behaviour {
 public:
  void Start() override;
  void LateUpdate() override { Fit(); }
  // Fits at once (the layout's first frame).
  void Fit();

 private:
  Vec2 authored_{0, 0};
  bool known_ = false;
};

}  // namespace engine
