#pragma once
// Groups a UI subtree: its alpha multiplies every graphic below it, and it can make the subtree
// ignore touches (they fall through to whatever lies beneath) or stop its controls from
// reacting. Nested groups combine until one that ignores its parents.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Behaviour {
 public:
  float Alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
  bool IgnoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

  // What the enabled groups on `object` and above it say about it.
  static float CombinedAlpha(const SceneObject& object);
  static bool AllowsRaycasts(const SceneObject& object);
  static bool AllowsInteraction(const SceneObject& object);

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
