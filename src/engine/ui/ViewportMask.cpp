/*
 * Walks from an object up through its parents, intersecting the rectangles of the enabled masks
 * into one clip. With no mask found, clip is left untouched, so the returned flag must be checked
 * first.
 */
#include "engine/ui/ViewportMask.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool ViewportMask::ClipFor(const SceneObject& object, UiRect& clip) {
  bool any = false;
  Vec2 lo(0), hi(0);
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    const SceneObject& o = t->Object();
    const auto* mask = o.GetComponent<ViewportMask>();
    if (!mask || !mask->Enabled()) continue;
    const auto* rect = o.GetComponent<RectTransform>();
    if (!rect) continue;
    const UiRect r = rect->WorldRect();
    if (!any) {
      lo = r.Min();
      hi = r.Max();
      any = true;
    } else {
      lo = glm::max(lo, r.Min());
      // Masks that do not overlap collapse to zero size, never negative: 0 to 10 met by 20 to 30
      // gives 20 to 20.
      hi = glm::max(lo, glm::min(hi, r.Max()));
    }
  }
  if (any) clip = UiRect::MinMax(lo, hi);
  return any;
}

bool ViewportMask::Shows(const SceneObject& object, const Vec2& screen) {
  UiRect clip;
  return !ClipFor(object, clip) || clip.Contains(screen);
}

}  // namespace engine
