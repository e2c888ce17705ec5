#pragma once
// Turns a label's text and style into geometry. The glyph atlas plugs in here; until one is
// set, labels use the null provider and still know their text and approximate size.
namespace engine {

class Font;
class RichTextLabel;
struct TextGeometry;

class ITextGeometryProvider {
 public:
  virtual ~ITextGeometryProvider() = default;
  // Rebuilds `out` for `label`; reuses out's storage.
  virtual void Build(const RichTextLabel& label, TextGeometry& out) = 0;
  // The font whose run-time atlas the glyphs go into; null when there is none.
  virtual Font* AtlasFont() { return nullptr; }

  // The provider labels use; never null (the null provider when none was set).
  static ITextGeometryProvider& Current();
  // Not owned; null goes back to the null provider.
  static void SetCurrent(ITextGeometryProvider* provider);
};

}  // namespace engine
