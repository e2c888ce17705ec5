#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"

namespace engine {

namespace {
// Visits the enabled groups from `object` upward; stops after a group that ignores its parents
// or when the visitor returns false.
template <typename Visit>
void ForEachGroup(const SceneObject& object, Visit&& visit) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    // Asked per graphic under a touch and per drawn graphic; most objects on the way have no
    // group, which the object's kept lookup tells without a look at each component.
    if (!t->Object().GetComponent<CanvasGroup>()) continue;
    bool stop = false;
    for (const auto& c : t->Object().Components()) {
      auto* group = dynamic_cast<const CanvasGroup*>(c.get());
      if (!group || !group->Enabled()) continue;
      if (!visit(*group)) return;
      stop = stop || group->IgnoreParentGroups();
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::CombinedAlpha(const SceneObject& object) {
  float alpha = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    alpha *= g.Alpha();
    return true;
  });
  return alpha;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    allowed = g.BlocksRaycasts();
    return allowed;
  });
  return allowed;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    allowed = g.Interactable();
    return allowed;
  });
  return allowed;
}

}  // namespace engine
