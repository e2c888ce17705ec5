#pragma once
// Label geometry from a signed-distance-field font: the label's text laid out by TextGenerator
// in its rect transform (wrapping to its width), one quad per visible glyph with the atlas
// coordinates of that glyph. Characters missing from the atlas are added on the way; a glyph
// that does not fit into a full atlas is left out until the atlas is cleared.
//
// Outline width on labels is a fraction (0..1) of the distance field's reach beyond the glyph
// edge.
#include <cstdint>
#include <memory>

#include "engine/text/Font.h"
#include "engine/text/ITextGeometryProvider.h"
#include "engine/text/NullTextGeometryProvider.h"
#include "engine/text/TextGenerator.h"

namespace engine {

class SdfTextGeometryProvider : public ITextGeometryProvider {
 public:
  // Null font: labels get the null provider's estimate and no quads.
  explicit SdfTextGeometryProvider(std::shared_ptr<Font> font) : font_(std::move(font)) {}

  void Build(const RichTextLabel& label, TextGeometry& out) override;

  const std::shared_ptr<Font>& GetFont() const { return font_; }
  Font* AtlasFont() override { return font_.get(); }
  // False when the label's geometry is out of date although the label did not change: the atlas
  // was cleared since (its quads point at glyphs that are gone), or its rectangle was resized
  // (the lines wrap elsewhere).
  bool IsCurrent(const RichTextLabel& label) const;

  // How a label lays out: its font size, alignment and markup, wrapping to its rect's width.
  // Text rules that measure a label (line-head breaking, ellipsis) use the same settings.
  static TextGenerationSettings SettingsFor(const RichTextLabel& label);
  static TextAnchorX AnchorX(int alignment);
  static TextAnchorY AnchorY(int alignment);

 private:
  std::shared_ptr<Font> font_;
  NullTextGeometryProvider fallback_;
  TextGenerator generator_;
  // ClearCount() + 1 of the fill already warned about; 0 = none.
  uint64_t warnedAtClear_ = 0;
};

}  // namespace engine
