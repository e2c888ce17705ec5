#pragma once
// Glyph metrics without a font file: half the font size per Latin character, a whole font size
// per CJK character, lines 1.2 font sizes high. Headless layout and machines without fonts use
// it; the numbers match the null text geometry provider's estimate.
#include "engine/text/TextGenerator.h"

namespace engine {

class EstimatedGlyphMetrics : public IGlyphMetrics {
 public:
  float Advance(char32_t cp, float fontSize) const override {
    if (cp == '\n' || cp == '\r') return 0;
    return TextGenerator::IsWrapAnywhere(cp) ? fontSize : fontSize * 0.5f;
  }
  float Ascent(float fontSize) const override { return fontSize * 0.95f; }
  float LineHeight(float fontSize) const override { return fontSize * 1.2f; }
};

// The game font's metrics when a font was found, else the estimate.
const IGlyphMetrics& DefaultGlyphMetrics();

}  // namespace engine
