/*
 * Picks the default font's metrics, or a static estimate when no font could be loaded.
 */
#include "engine/text/EstimatedGlyphMetrics.h"

#include "engine/text/Font.h"

namespace engine {

const IGlyphMetrics& DefaultGlyphMetrics() {
  static const EstimatedGlyphMetrics estimate;
  const auto& font = Font::Default();
  if (font) return *font;
  return estimate;
}

}  // namespace engine
