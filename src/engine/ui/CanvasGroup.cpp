#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"

namespace engine {

namespace {
// Visits the enabled groups from `object` upward; stops after a group that ignores its parents
// or when the visitor returns false.
template <typename Visit>
void ForEachGroup(const SceneObject& object, Visit&& visit) {
  // Asked per graphic under a touch and per drawn graphic: the objects' kept lookups answer
  // without a type test of each component.
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    bool stop = false, done = false;
    t->Object().ForEachComponent<const CanvasGroup>([&](const CanvasGroup& group) {
      if (done || !group.Enabled()) return;
      if (!visit(group)) {
        done = true;
        return;
      }
      stop = stop || group.IgnoreParentGroups();
    });
    if (done || stop) return;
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
    // Returning the value ends the walk at the first group that refuses. With no enabled group the
    // answer stays true.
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
