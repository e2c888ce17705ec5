#include "content/DigitSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/TextureStore.h"
#include "engine/text/Font.h"

namespace content {
namespace {

// Output pixels per font sample pixel: the distance field stays sharp when sampled up.
constexpr int kUpscale = 3;
// Outline reach in font sample pixels.
constexpr float kOutline = 2.0f;

float Smooth(float lo, float hi, float x) {
  const float t = std::clamp((x - lo) / (hi - lo), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// The field at a point of the atlas in texel units, bilinear; 0 (far outside) off the glyph.
float Field(const engine::Font& font, const engine::AtlasGlyph& g, float x, float y) {
  const auto at = [&](int ix, int iy) -> float {
    if (ix < 0 || iy < 0 || ix >= g.width || iy >= g.height) return 0.0f;
    const size_t i = static_cast<size_t>(g.y + iy) * font.AtlasWidth() + (g.x + ix);
    return font.AtlasPixels()[i] / 255.0f;
  };
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - x0, fy = y - y0;
  const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
  const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
  return top + (bottom - top) * fy;
}

SpriteListPtr Build() {
  auto list = std::make_shared<SpriteList>();
  const std::shared_ptr<engine::Font> font = engine::Font::Default();
  const int sample = font ? font->SampleSize() : 36;
  const int spread = font ? font->Spread() : 6;
  // One cell per digit, as wide as the widest digit and as tall as a digit plus the outline.
  float advance = 0.6f * static_cast<float>(sample);
  if (font) {
    font->TryAddCharacters("0123456789");
    for (char c = '0'; c <= '9'; ++c)
      advance = std::max(advance, font->Advance(static_cast<char32_t>(c), sample));
  }
  const int cellW = static_cast<int>(std::ceil(advance)) + 2 * spread;
  const int cellH = sample + 2 * spread;
  const float baseline = static_cast<float>(spread) + 0.8f * static_cast<float>(sample);
  const int outW = cellW * kUpscale, outH = cellH * kUpscale;
  const int texW = outW * 10;
  std::vector<uint8_t> rgba(static_cast<size_t>(texW) * outH * 4, 0);
  const float edge = 0.5f;
  const float outlineEdge = 0.5f - 0.5f * kOutline / static_cast<float>(spread);
  const float aa = 0.5f / (static_cast<float>(spread) * kUpscale);
  for (int d = 0; d < 10 && font; ++d) {
    const engine::AtlasGlyph* g = font->FindGlyph(static_cast<char32_t>('0' + d));
    if (!g || g->width <= 0) continue;
    const float digitAdvance = font->Advance(static_cast<char32_t>('0' + d), sample);
    const float originX = (static_cast<float>(cellW) - digitAdvance) * 0.5f + g->left;
    const float originY = baseline - g->top;
    // Only the glyph's box (and a pixel around it) can have ink: the field is 0 further out.
    const auto span = [](float origin, int size, int out) {
      const float k = static_cast<float>(kUpscale);
      const int lo = static_cast<int>(std::floor((origin - 0.5f) * k - 0.5f)) - 1;
      const int hi =
          static_cast<int>(std::ceil((origin + static_cast<float>(size) + 0.5f) * k)) + 1;
      return std::pair<int, int>{std::clamp(lo, 0, out), std::clamp(hi, 0, out)};
    };
    const auto [x0, x1] = span(originX, g->width, outW);
    const auto [y0, y1] = span(originY, g->height, outH);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const float sx = (x + 0.5f) / kUpscale - originX - 0.5f;
        const float sy = (y + 0.5f) / kUpscale - originY - 0.5f;
        const float f = Field(*font, *g, sx, sy);
        const float fill = Smooth(edge - aa, edge + aa, f);
        const float cover = Smooth(outlineEdge - aa, outlineEdge + aa, f);
        if (cover <= 0.0f) continue;
        // White fill over a near-black outline; straight (not premultiplied) alpha.
        const float shade = 0.08f + 0.92f * (fill / cover);
        uint8_t* p = rgba.data() + (static_cast<size_t>(y) * texW + d * outW + x) * 4;
        p[0] = p[1] = p[2] = static_cast<uint8_t>(std::lround(std::clamp(shade, 0.0f, 1.0f) * 255));
        p[3] = static_cast<uint8_t>(std::lround(cover * 255));
      }
    }
  }
  const int texture =
      font ? engine::TextureStore::Create("Digits", texW, outH, std::move(rgba), true) : 0;
  for (int d = 0; d < 10; ++d) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = std::to_string(d);
    sprite->size = {static_cast<float>(cellW), static_cast<float>(cellH)};
    sprite->textureId = texture;
    sprite->uvRect = {static_cast<float>(d) / 10.0f, 0.0f, 0.1f, 1.0f};
    list->m_Sprites.push_back(std::move(sprite));
  }
  return list;
}

}  // namespace

SpriteListPtr DigitSprites() {
  static const SpriteListPtr list = Build();
  return list;
}

}  // namespace content
