#pragma once
// An axis-aligned rectangle in pixels (or a rect transform's local units): x, y is the
// bottom-left corner.
#include "engine/core/MathTypes.h"

namespace engine {

struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;

  float XMin() const { return x; }
  float YMin() const { return y; }
  float XMax() const { return x + width; }
  float YMax() const { return y + height; }
  Vec2 Min() const { return {x, y}; }
  Vec2 Max() const { return {x + width, y + height}; }
  Vec2 Size() const { return {width, height}; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges count as inside, so two touching elements both claim their shared border.
  bool Contains(const Vec2& p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  static UiRect MinMax(const Vec2& min, const Vec2& max) {
    return {min.x, min.y, max.x - min.x, max.y - min.y};
  }
  bool operator==(const UiRect&) const = default;
};

}  // namespace engine
