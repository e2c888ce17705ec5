/*
 * Copies the current swipe and dpi into the control record of the top on the same object.
 */
#include "tops/TouchRacerControl.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "input/TouchController.h"
#include "tops/SpinningTopBase.h"

namespace SpinningTop {

void TouchRacerControl::Update() {
  SpinningTopBase* top = Owner().GetComponent<SpinningTopBase>();
  if (!top) return;
  RacerControl& control = top->Control();
  const auto* touch = Common::TouchManagment::TouchController::Instance();
  // Both fields are written even when their source is absent, so no earlier swipe or dpi lingers.
  control.steer = touch ? touch->GetSwipeDirection() : engine::Vec2(0);
  const auto* input = GetWorld().GetService<engine::InputService>();
  control.dpi = input ? input->Dpi() : 0.0f;
}

}  // namespace SpinningTop
