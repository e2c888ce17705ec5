#pragma once
// What a text geometry provider builds for a label: glyph quads in the label's local space and
// the size they cover.
#include <cstdint>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

struct GlyphQuad {
  Vec2 min{0, 0};
  Vec2 max{0, 0};
  Vec2 uvMin{0, 0};
  Vec2 uvMax{0, 0};
  // Colour from markup, multiplied with the label's colour when drawn.
  ColorF color{1, 1, 1, 1};
};

struct TextGeometry {
  std::vector<GlyphQuad> quads;
  // Extent of the laid-out text in local units.
  Vec2 size{0, 0};
  int lineCount = 0;
  int characterCount = 0;
  // What the quads were built against, so a provider can tell stale geometry without keeping
  // its own record per label (that record would outlive the label).
  const void* builtBy = nullptr;
  uint64_t atlasClearCount = 0;
  Vec2 builtRectSize{0, 0};
};

}  // namespace engine
