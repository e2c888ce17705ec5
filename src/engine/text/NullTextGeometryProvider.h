#pragma once
// Headless stand-in for the glyph atlas: no quads, a monospaced estimate of the text's size
// (half the font size per character, 1.2 font sizes per line) so layout code has numbers.
#include "engine/text/ITextGeometryProvider.h"

namespace engine {

class NullTextGeometryProvider : public ITextGeometryProvider {
 public:
  void Build(const RichTextLabel& label, TextGeometry& out) override;
};

}  // namespace engine
