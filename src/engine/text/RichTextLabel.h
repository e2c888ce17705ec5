#pragma once
// A text label on a canvas: text with simple markup, font size, colour, outline and alignment.
// Its geometry comes from the current text geometry provider; changes mark it stale and it is
// rebuilt before drawing, or at once through ForceMeshUpdate when a caller needs the size in
// the same frame.
#include <string>
#include <string_view>

#include "engine/text/TextGeometry.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAlignment {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight,
};

class RichTextLabel : public Graphic {
 public:
  const std::string& Text() const { return text_; }
  void SetText(std::string_view text);
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size);
  float OutlineWidth() const { return outlineWidth_; }
  void SetOutlineWidth(float width);
  ColorF OutlineColor() const { return outlineColor_; }
  void SetOutlineColor(const ColorF& c);
  TextAlignment Alignment() const { return alignment_; }
  void SetAlignment(TextAlignment a);
  // Markup tags ("<b>", "<color=...>") are read as style, not shown.
  bool RichText() const { return richText_; }
  void SetRichText(bool v);
  void SetColor(const ColorF& c) override;

  // Rebuilds the geometry now.
  void ForceMeshUpdate();
  // Rebuilds only when something changed since the last build.
  void UpdateGeometryIfStale();
  bool IsGeometryStale() const { return stale_; }
  // Rebuilt before the next draw although nothing changed (its glyphs left the atlas).
  void MarkGeometryStale() { stale_ = true; }
  const TextGeometry& Geometry() const { return geometry_; }
  // Bumped by every rebuild; renderers compare it to skip re-uploads.
  uint64_t GeometryVersion() const { return geometryVersion_; }

 private:
  std::string text_;
  float fontSize_ = 36.0f;
  float outlineWidth_ = 0.0f;
  ColorF outlineColor_{0, 0, 0, 1};
  TextAlignment alignment_ = TextAlignment::TopLeft;
  bool richText_ = true;
  bool stale_ = true;
  TextGeometry geometry_;
  uint64_t geometryVersion_ = 0;
};

}  // namespace engine
