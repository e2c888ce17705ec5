#pragma once
// Something a canvas draws: a coloured rectangle of its element's rect transform. Graphics are
// also what touches hit; a graphic that is no raycast target lets them through.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
 public:
  ColorF Color() const { return color_; }
  virtual void SetColor(const ColorF& c) { color_ = c; }
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool v);

  // The element's rect transform, or null when the object has none.
  RectTransform* Rect() const;
  // The nearest canvas above (or on) this element.
  Canvas* GetCanvas() const;
  // The topmost canvas above (or on) this element: the one that draws it.
  Canvas* RootCanvas() const;
  // Alpha of the canvas groups above it; what the renderer multiplies in.
  float InheritedAlpha() const;
  ColorF DrawColor() const;

  // Whether a touch at `screen` (pixels) lands on this graphic. Only the shape is tested here;
  // the event system checks activity, raycast targets and canvas groups.
  virtual bool Raycast(const Vec2& screen) const;

  // Enabled raycast targets are listed with the world for the event system's raycasts, so that
  // a touch looks at the few that take touches, not every label; a subclass that needs these
  // hooks calls them too.
  void OnEnable() override;
  void OnDisable() override;

 private:
  ColorF color_{1, 1, 1, 1};
  bool raycastTarget_ = true;
  bool listed_ = false;  // between OnEnable and OnDisable
  // RootCanvas as last worked out, against the canvas generation and this transform's version.
  mutable Canvas* rootCanvas_ = nullptr;
  mutable uint64_t rootGeneration_ = 0;
  mutable uint64_t rootVersion_ = 0;
};

}  // namespace engine
