/*
 * Looks up rect, canvas and group alpha afresh on each call, so a reparented element needs no
 * cache cleared. Enabling and disabling register and unregister the graphic with the world; a
 * subclass override that skips them breaks that pairing.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::Rect() const {
  return GetComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
  return Owner().GetComponentInParent<Canvas>();
}

float Graphic::InheritedAlpha() const {
  return CanvasGroup::CombinedAlpha(Owner());
}

ColorF Graphic::DrawColor() const {
  ColorF c = color_;
  c.a *= InheritedAlpha();
  return c;
}

bool Graphic::Raycast(const Vec2& screen) const {
  const RectTransform* rect = Rect();
  return rect && rect->ContainsScreenPoint(screen);
}

void Graphic::OnEnable() {
  GetWorld().Register(this);
}
void Graphic::OnDisable() {
  GetWorld().Unregister(this);
}

}  // namespace engine
