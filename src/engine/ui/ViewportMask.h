#pragma once
// Clips everything below its element to the element's screen rectangle: drawing is cut at the
// edges and touches outside it do not reach the masked elements. Masks nest by intersection.
// The clip is axis-aligned (screen-space canvases do not rotate their viewports).
#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class SceneObject;

class ViewportMask : public Behaviour {
 public:
  // The intersection of the enabled masks above `object` (its own included); false when none.
  static bool ClipFor(const SceneObject& object, UiRect& clip);
  // Whether `screen` lies inside every mask above `object` (true when there is none).
  static bool Shows(const SceneObject& object, const Vec2& screen);
};

}  // namespace engine
