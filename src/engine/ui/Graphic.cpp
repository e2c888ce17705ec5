/*
 * Answers what drawing and touch tests ask of a graphic: its root canvas, its colour with group
 * alpha, and whether a point hits it. It also keeps the world's list of raycast targets in step
 * with the enabled state and the raycast flag.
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

Canvas* Graphic::RootCanvas() const {
  const uint64_t version = GetTransform().Version();
  if (rootGeneration_ == Canvas::Generation() && rootVersion_ == version) return rootCanvas_;
  rootCanvas_ = nullptr;
  // Goes on to the top instead of stopping at the first hit, so the last canvas found, the
  // topmost, wins. A null result is kept too.
  for (const Transform* t = &GetTransform(); t; t = t->Parent())
    if (auto* c = t->Object().GetComponent<Canvas>()) rootCanvas_ = c;
  rootGeneration_ = Canvas::Generation();
  rootVersion_ = version;
  return rootCanvas_;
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

void Graphic::SetRaycastTarget(bool v) {
  if (raycastTarget_ == v) return;
  raycastTarget_ = v;
  // While disabled only the flag changes; OnEnable reads it and registers then.
  if (!listed_) return;
  if (v)
    GetWorld().Register(this);
  else
    GetWorld().Unregister(this);
}

void Graphic::OnEnable() {
  listed_ = true;
  if (raycastTarget_) GetWorld().Register(this);
}
void Graphic::OnDisable() {
  listed_ = false;
  GetWorld().Unregister(this);
}

}  // namespace engine
