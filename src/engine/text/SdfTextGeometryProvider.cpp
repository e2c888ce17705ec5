/*
 * Turns laid-out text into textured quads. Build has the generator place the glyphs within the
 * label's rectangle, adds each character to the font's atlas on demand and emits a quad for each
 * glyph that has pixels there. It then stamps the geometry with the provider, the atlas clear
 * count and the rectangle size, which IsCurrent compares later to tell whether the quads still
 * hold.
 */
#include "engine/text/SdfTextGeometryProvider.h"

#include "engine/core/Log.h"
#include "engine/text/RichTextLabel.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Relies on TextAlignment listing three columns per row, top row first: Right is 5, so 5 % 3 = 2
// gives the right column here and 5 / 3 = 1 gives the middle row in AnchorY.
TextAnchorX SdfTextGeometryProvider::AnchorX(int alignment) {
  switch (alignment % 3) {
    case 0:
      return TextAnchorX::Left;
    case 1:
      return TextAnchorX::Center;
    default:
      return TextAnchorX::Right;
  }
}

TextAnchorY SdfTextGeometryProvider::AnchorY(int alignment) {
  switch (alignment / 3) {
    case 0:
      return TextAnchorY::Top;
    case 1:
      return TextAnchorY::Middle;
    default:
      return TextAnchorY::Bottom;
  }
}

bool SdfTextGeometryProvider::IsCurrent(const RichTextLabel& label) const {
  // The fallback's estimate uses neither the atlas nor the rectangle, so a change in either cannot
  // outdate it.
  if (!font_) return true;
  const TextGeometry& g = label.Geometry();
  if (g.builtBy != this || g.atlasClearCount != font_->ClearCount()) return false;
  const RectTransform* rt = label.Rect();
  return (rt ? rt->Size() : Vec2(0)) == g.builtRectSize;
}

TextGenerationSettings SdfTextGeometryProvider::SettingsFor(const RichTextLabel& label) {
  UiRect rect;
  if (const RectTransform* rt = label.Rect()) rect = rt->Rect();
  TextGenerationSettings settings;
  settings.fontSize = label.FontSize();
  settings.extents = {rect.width, rect.height};
  settings.wrap = true;
  settings.richText = label.RichText();
  const int alignment = static_cast<int>(label.Alignment());
  settings.anchorX = AnchorX(alignment);
  settings.anchorY = AnchorY(alignment);
  return settings;
}

void SdfTextGeometryProvider::Build(const RichTextLabel& label, TextGeometry& out) {
  if (!font_) {
    fallback_.Build(label, out);
    return;
  }
  out.quads.clear();
  UiRect rect;
  if (const RectTransform* rt = label.Rect()) rect = rt->Rect();
  generator_.Populate(label.Text(), SettingsFor(label), *font_);

  const float invW = 1.0f / static_cast<float>(font_->AtlasWidth());
  const float invH = 1.0f / static_cast<float>(font_->AtlasHeight());
  int characters = 0;
  for (const PlacedGlyph& g : generator_.Glyphs()) {
    // Counted before the atlas is tried, so characters that do not fit still count, just as they
    // keep their place in the layout.
    ++characters;
    if (!font_->TryAddCharacter(g.codePoint)) {
      // Once per fill: whoever owns the labels clears the atlas and sets their texts again.
      if (warnedAtClear_ != font_->ClearCount() + 1) {
        warnedAtClear_ = font_->ClearCount() + 1;
        log::Warning("Text: the glyph atlas of \"{0}\" is full; characters are left out",
                     font_->Name());
      }
      continue;
    }
    const AtlasGlyph* a = font_->FindGlyph(g.codePoint);
    if (!a || a->width == 0) continue;
    const float s = g.fontSize / static_cast<float>(font_->SampleSize());
    GlyphQuad q;
    // With sample size 36 and font size 18, s is 0.5, so a glyph with top 30 and height 40 spans
    // from 5 below the baseline to 15 above it.
    q.min = {rect.x + g.origin.x + a->left * s, rect.y + g.origin.y + (a->top - a->height) * s};
    q.max = q.min + Vec2(a->width * s, a->height * s);
    // Atlas rows run top down, so the quad's bottom edge samples the glyph's last row.
    q.uvMin = {a->x * invW, (a->y + a->height) * invH};
    q.uvMax = {(a->x + a->width) * invW, a->y * invH};
    q.color = g.color;
    out.quads.push_back(q);
  }
  out.size = generator_.PreferredSize();
  out.lineCount = generator_.LineCount();
  out.characterCount = characters;
  out.builtBy = this;
  out.atlasClearCount = font_->ClearCount();
  out.builtRectSize = {rect.width, rect.height};
}

}  // namespace engine
