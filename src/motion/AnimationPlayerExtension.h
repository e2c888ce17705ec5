#pragma once
// Whether an animation player has played its current state through.
#include "engine/anim/AnimationPlayer.h"

struct AnimationPlayerExtension {
  // True when the player's object is not active in the hierarchy (nothing will play), or when
  // the current state on the layer has reached normalised time 1.
  static bool IsEnd(const engine::AnimationPlayer& animator, int layerIndex = 0) {
    if (!animator.Owner().ActiveInHierarchy()) return true;
    return animator.CurrentStateInfo(layerIndex).normalizedTime >= 1.0f;
  }
};
