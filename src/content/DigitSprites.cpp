/*
 * Turns the font's distance field into one wide picture of the ten digits and cuts it into ten
 * sprites that share a texture. DigitSprites runs Build once; Build gets the picture from
 * MakeDigitPicture, which tries the baked file, then the cache file, and only then calls Draw.
 * Files hold two bytes a pixel and are matched by a key made from the font's field and the
 * picture's sizes. CellsOf fixes the cell layout for all of these steps, so the drawing, the key
 * and the sprites agree.
 */
#include "content/DigitSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/Runtime.h"
#include "engine/core/CacheFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/TextureStore.h"
#include "engine/text/Font.h"

namespace content {
namespace {

// Output pixels per font sample pixel: the distance field stays sharp when sampled up.
constexpr int kUpscale = 3;
// Outline reach in font sample pixels.
constexpr float kOutline = 2.0f;

// Smooth step: 0 up to `lo`, 1 from `hi` on, 0.5 halfway, with no corner at either end. `lo` must
// be below `hi`.
float Smooth(float lo, float hi, float x) {
  const float t = std::clamp((x - lo) / (hi - lo), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// The field at a point of the atlas in texel units, bilinear; 0 (far outside) off the glyph.
float Field(const engine::Font& font, const engine::AtlasGlyph& g, float x, float y) {
  // The bounds are the glyph's own box, not the atlas, so a sample at the rim never picks up a
  // neighbouring glyph.
  const auto at = [&](int ix, int iy) -> float {
    if (ix < 0 || iy < 0 || ix >= g.width || iy >= g.height) return 0.0f;
    const size_t i = static_cast<size_t>(g.y + iy) * font.AtlasWidth() + (g.x + ix);
    return font.AtlasPixels()[i] / 255.0f;
  };
  // Rounds down, not towards zero: x = -0.25 gives column -1 and fraction 0.75, so the field fades
  // in from the 0 outside instead of being extrapolated.
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - x0, fy = y - y0;
  const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
  const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
  return top + (bottom - top) * fy;
}

// The picture of an earlier run, kept in the data folder: drawing it is a few tens of millions
// of instructions of the first scene build. Bump the kind when the drawing below changes.
constexpr std::string_view kCacheKind = "digit sprites 1";

// An empty name means there is no data folder, and the caller then neither reads nor writes a
// cache.
std::string CacheFile() {
  const std::string& dir = engine::Paths::PersistentDataPath();
  return dir.empty() ? std::string() : dir + "/DigitSprites.cache";
}

// Fill shade and cover of each pixel; the picture is grey, so two bytes a pixel are enough.
bool ReadCached(const std::string& file, uint64_t key, int texW, int outH,
                std::vector<uint8_t>& rgba) {
  // `rgba` must already hold four bytes a pixel. It is written only when the file is accepted, so
  // after a failure the next file or Draw still finds it cleared.
  const size_t pixels = static_cast<size_t>(texW) * outH;
  const engine::CacheRead read = engine::ReadCacheFile(file, kCacheKind, key, pixels * 2 + 64);
  if (read.status == engine::CacheRead::Status::kOk && read.payload.size() == pixels * 2) {
    for (size_t i = 0; i < pixels; ++i) {
      uint8_t* p = rgba.data() + i * 4;
      p[0] = p[1] = p[2] = static_cast<uint8_t>(read.payload[i * 2]);
      p[3] = static_cast<uint8_t>(read.payload[i * 2 + 1]);
    }
    return true;
  }
  // A file that was read well but has the wrong length counts as damaged too. A status other than
  // these, or stale, returns false without a log line.
  if (read.status == engine::CacheRead::Status::kDamaged ||
      read.status == engine::CacheRead::Status::kOk)
    engine::log::Warning("Digit sprites: cache \"{0}\" is damaged ({1}); drawing them again", file,
                         read.status == engine::CacheRead::Status::kOk
                             ? std::string("its picture has the wrong size")
                             : read.reason);
  else if (read.status == engine::CacheRead::Status::kStale)
    engine::log::Info("Digit sprites: cache \"{0}\" is out of date ({1}); drawing them again", file,
                      read.reason);
  return false;
}

void WriteCached(const std::string& file, uint64_t key, const std::vector<uint8_t>& rgba) {
  // Keeps red and alpha only; green and blue equal red in this picture, and ReadCached restores
  // them. A failed write is just logged, as the picture in memory is complete.
  std::string payload(rgba.size() / 2, '\0');
  for (size_t i = 0; i * 4 < rgba.size(); ++i) {
    payload[i * 2] = static_cast<char>(rgba[i * 4]);
    payload[i * 2 + 1] = static_cast<char>(rgba[i * 4 + 3]);
  }
  if (const std::string fault = engine::WriteCacheFile(file, kCacheKind, key, payload);
      !fault.empty())
    engine::log::Warning("Digit sprites: cache \"{0}\" could not be written: {1}", file, fault);
}

// Expects `rgba` cleared, because pixels without ink are skipped and not written.
void Draw(engine::Font& font, int cellW, int cellH, float baseline, std::vector<uint8_t>& rgba) {
  const int sample = font.SampleSize();
  const int spread = font.Spread();
  const int outW = cellW * kUpscale, outH = cellH * kUpscale;
  const int texW = outW * 10;
  const float edge = 0.5f;
  // The field falls from 0.5 at the glyph's edge to 0 at `spread` sample pixels outside. With a
  // spread of 6 the outline ends at 0.5 - 0.5 * 2 / 6 = 0.333, and `aa`, one output pixel's change
  // in the field, is 0.5 / 18 = 0.028.
  const float outlineEdge = 0.5f - 0.5f * kOutline / static_cast<float>(spread);
  const float aa = 0.5f / (static_cast<float>(spread) * kUpscale);
  // The digits have to be in the atlas before FindGlyph can return them; one that still has no
  // glyph leaves its cell transparent.
  font.TryAddCharacters("0123456789");
  for (int d = 0; d < 10; ++d) {
    const engine::AtlasGlyph* g = font.FindGlyph(static_cast<char32_t>('0' + d));
    if (!g || g->width <= 0) continue;
    const float digitAdvance = font.Advance(static_cast<char32_t>('0' + d), sample);
    // Centres the digit by its advance, not by its ink. Rows run downwards, so the glyph's top is
    // subtracted from the baseline.
    const float originX = (static_cast<float>(cellW) - digitAdvance) * 0.5f + g->left;
    const float originY = baseline - g->top;
    // Only the glyph's box (and a pixel around it) can have ink: the field is 0 further out.
    const auto span = [](float origin, int size, int out) {
      // For origin 6 and size 24 this gives 15 to 93 output pixels. The clamp to the cell keeps a
      // digit from drawing into its neighbour.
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
        // Maps pixel centres to texel centres: with origin 0, output column 1 gives 1.5 / 3 - 0.5
        // = 0, exactly texel 0.
        const float sx = (x + 0.5f) / kUpscale - originX - 0.5f;
        const float sy = (y + 0.5f) / kUpscale - originY - 0.5f;
        const float f = Field(font, *g, sx, sy);
        const float fill = Smooth(edge - aa, edge + aa, f);
        const float cover = Smooth(outlineEdge - aa, outlineEdge + aa, f);
        // Also guards the division by `cover` below. No fill gives shade 0.08, grey 20; full fill
        // gives 255.
        if (cover <= 0.0f) continue;
        // White fill over a near-black outline; straight (not premultiplied) alpha.
        const float shade = 0.08f + 0.92f * (fill / cover);
        uint8_t* p = rgba.data() + (static_cast<size_t>(y) * texW + d * outW + x) * 4;
        p[0] = p[1] = p[2] = static_cast<uint8_t>(std::lround(std::clamp(shade, 0.0f, 1.0f) * 255));
        p[3] = static_cast<uint8_t>(std::lround(cover * 255));
      }
    }
  }
}

struct Cells {
  int cellW = 0, cellH = 0;
  float baseline = 0;
};

// One cell per digit, as wide as the widest digit and as tall as a digit plus the outline.
Cells CellsOf(const engine::Font* font) {
  // Without a font, 36 and 6 stand in: the advance is 21.6, so a cell is 22 + 12 = 34 wide and 48
  // high, with the baseline at 34.8.
  const int sample = font ? font->SampleSize() : 36;
  const int spread = font ? font->Spread() : 6;
  float advance = 0.6f * static_cast<float>(sample);
  if (font)
    for (char c = '0'; c <= '9'; ++c)
      advance = std::max(advance, font->Advance(static_cast<char32_t>(c), sample));
  return {static_cast<int>(std::ceil(advance)) + 2 * spread, sample + 2 * spread,
          static_cast<float>(spread) + 0.8f * static_cast<float>(sample)};
}

SpriteListPtr Build() {
  auto list = std::make_shared<SpriteList>();
  const std::shared_ptr<engine::Font> font = engine::Font::Default();
  const Cells cells = CellsOf(font.get());
  const int cellW = cells.cellW, cellH = cells.cellH;
  DigitPicture picture;
  if (font) {
    picture = MakeDigitPicture(*font, BakedFile("DigitSprites.cache"), CacheFile());
  } else {
    picture.width = cellW * kUpscale * 10;
    picture.height = cellH * kUpscale;
  }
  const int texW = picture.width, outH = picture.height;
  std::vector<uint8_t> rgba = std::move(picture.rgba);
  // With a font the buffer already has this size and nothing changes. Without one no texture is
  // made and the sprites get texture id 0.
  rgba.resize(static_cast<size_t>(texW) * outH * 4, 0);
  const int texture =
      font ? engine::TextureStore::Create("Digits", texW, outH, std::move(rgba), true) : 0;
  for (int d = 0; d < 10; ++d) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = std::to_string(d);
    // The size is in font sample pixels, not the enlarged texture pixels; only the uv rectangle
    // refers to the texture. Digit 3 covers 0.3 to 0.4 of its width, and a sprite's place in the
    // list is its digit.
    sprite->size = {static_cast<float>(cellW), static_cast<float>(cellH)};
    sprite->textureId = texture;
    sprite->uvRect = {static_cast<float>(d) / 10.0f, 0.0f, 0.1f, 1.0f};
    list->m_Sprites.push_back(std::move(sprite));
  }
  return list;
}

}  // namespace

DigitPicture MakeDigitPicture(engine::Font& font, const std::string& bakedFile,
                              const std::string& cacheFile) {
  const Cells cells = CellsOf(&font);
  DigitPicture picture;
  picture.width = cells.cellW * kUpscale * 10;
  picture.height = cells.cellH * kUpscale;
  picture.rgba.assign(static_cast<size_t>(picture.width) * picture.height * 4, 0);
  // Without the font files' contents there is no key to trust a file by.
  const uint64_t fieldKey = bakedFile.empty() && cacheFile.empty() ? 0 : font.FieldKey();
  // A change in the font's field or the sizes changes the key and so retires old files. kOutline
  // and the shades are not part of it, so changing them needs a new kCacheKind.
  std::string inputs(kCacheKind);
  engine::AppendCacheField(inputs, fieldKey);
  for (const int value : {cells.cellW, cells.cellH, picture.width, picture.height})
    engine::AppendCacheField(inputs, static_cast<uint32_t>(value));
  const uint64_t key = engine::HashBytes(inputs);
  // The baked file comes first and the first match wins. A field key of 0 turns off both reading
  // and writing, and a match returns before the write below.
  if (fieldKey != 0)
    for (const std::string* file : {&bakedFile, &cacheFile})
      if (!file->empty() && ReadCached(*file, key, picture.width, picture.height, picture.rgba)) {
        picture.from = *file;
        return picture;
      }
  Draw(font, cells.cellW, cells.cellH, cells.baseline, picture.rgba);
  if (fieldKey != 0 && !cacheFile.empty()) WriteCached(cacheFile, key, picture.rgba);
  return picture;
}

SpriteListPtr DigitSprites() {
  // The first call decides for the whole process: if there is no default font by then, the sprites
  // stay without a texture.
  static const SpriteListPtr list = Build();
  return list;
}

}  // namespace content
