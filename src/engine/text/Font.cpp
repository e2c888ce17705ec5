#include "engine/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

// One pixel of empty space around each glyph keeps bilinear filtering from bleeding.
constexpr int kPadding = 1;

FontSettings& DefaultSettings() {
  static FontSettings settings;
  return settings;
}
std::shared_ptr<Font>& DefaultFont() {
  static std::shared_ptr<Font> font;
  return font;
}
bool& DefaultTried() {
  static bool tried = false;
  return tried;
}

}  // namespace

struct Font::Faces {
  FT_Library library = nullptr;
  std::vector<FT_Face> faces;
  ~Faces() {
    for (FT_Face f : faces) FT_Done_Face(f);
    if (library) FT_Done_FreeType(library);
  }
};

Font::~Font() = default;

namespace {
// True when the face draws the first of a few common characters it maps (or maps none of them:
// a symbol face is not judged here).
bool CanDrawGlyphs(FT_Face face) {
  for (const char32_t cp : {U'A', U'a', U'0', U'\u3042', U'\u4e00'}) {
    const FT_UInt index = FT_Get_Char_Index(face, cp);
    if (index == 0) continue;
    // These characters all have ink: an empty picture is as broken as an error.
    return FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0 &&
           FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0 &&
           face->glyph->bitmap.width > 0 && face->glyph->bitmap.rows > 0;
  }
  return true;
}
}  // namespace

std::shared_ptr<Font> Font::Load(const std::vector<FontFile>& files,
                                 const FontAtlasSettings& atlas) {
  std::shared_ptr<Font> font(new Font());
  font->settings_ = atlas;
  font->settings_.atlasWidth = std::max(16, atlas.atlasWidth);
  font->settings_.atlasHeight = std::max(16, atlas.atlasHeight);
  font->settings_.sampleSize = std::max(4, atlas.sampleSize);
  font->settings_.spread = std::clamp(atlas.spread, 2, 32);
  font->faces_ = std::make_unique<Faces>();
  if (FT_Init_FreeType(&font->faces_->library) != 0) {
    log::Error("Font: FreeType failed to start");
    return nullptr;
  }
  FT_Int spread = font->settings_.spread;
  FT_Property_Set(font->faces_->library, "sdf", "spread", &spread);
  for (const FontFile& file : files) {
    FT_Face face = nullptr;
    if (FT_New_Face(font->faces_->library, file.path.c_str(), file.faceIndex, &face) != 0) {
      log::Warning("Font: cannot open \"{0}\" (face {1})", file.path, file.faceIndex);
      continue;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(font->settings_.sampleSize));
    // A face whose header reads but whose outlines are broken would blank every text silently.
    if (!CanDrawGlyphs(face)) {
      log::Warning("Font: \"{0}\" (face {1}) opens but its glyphs cannot be drawn; using the next "
                   "face",
                   file.path, file.faceIndex);
      FT_Done_Face(face);
      continue;
    }
    if (font->faces_->faces.empty()) {
      font->ascent_ = static_cast<float>(face->size->metrics.ascender) / 64.0f;
      font->lineHeight_ = static_cast<float>(face->size->metrics.height) / 64.0f;
      font->name_ = face->family_name ? face->family_name : file.path;
    }
    font->faces_->faces.push_back(face);
  }
  if (font->faces_->faces.empty()) {
    log::Error("Font: none of {0} font files could be opened", files.size());
    return nullptr;
  }
  font->pixels_.assign(
      static_cast<size_t>(font->settings_.atlasWidth) * font->settings_.atlasHeight, 0);
  return font;
}

std::shared_ptr<Font> Font::Default() {
  if (!DefaultTried()) {
    DefaultTried() = true;
    const auto files = FontLocator::FindAll(DefaultSettings());
    if (files.empty())
      log::Error("Font: no font found; text will not be drawn");
    else
      DefaultFont() = Load(files);
  }
  return DefaultFont();
}

void Font::SetDefaultSettings(const FontSettings& settings) {
  DefaultSettings() = settings;
  DefaultFont().reset();
  DefaultTried() = false;
}

int Font::FaceFor(char32_t cp, unsigned& glyphIndex) const {
  for (size_t i = 0; i < faces_->faces.size(); ++i) {
    glyphIndex = FT_Get_Char_Index(faces_->faces[i], cp);
    if (glyphIndex != 0) return static_cast<int>(i);
  }
  glyphIndex = 0;
  return -1;
}

float Font::Advance(char32_t cp, float fontSize) const {
  if (cp == '\n' || cp == '\r') return 0;
  auto it = advances_.find(cp);
  if (it == advances_.end()) {
    unsigned index = 0;
    int face = FaceFor(cp, index);
    if (face < 0) face = 0;
    float advance = 0;
    FT_Face f = faces_->faces[face];
    if (FT_Load_Glyph(f, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0)
      advance = static_cast<float>(f->glyph->advance.x) / 64.0f;
    it = advances_.emplace(cp, advance).first;
  }
  return it->second * fontSize / static_cast<float>(settings_.sampleSize);
}

float Font::Ascent(float fontSize) const {
  return ascent_ * fontSize / static_cast<float>(settings_.sampleSize);
}

float Font::LineHeight(float fontSize) const {
  return lineHeight_ * fontSize / static_cast<float>(settings_.sampleSize);
}

const AtlasGlyph* Font::FindGlyph(char32_t cp) const {
  auto it = glyphs_.find(cp);
  return it == glyphs_.end() ? nullptr : &it->second;
}

bool Font::Reserve(int w, int h, int& x, int& y) {
  const int pw = w + 2 * kPadding, ph = h + 2 * kPadding;
  if (pw > settings_.atlasWidth || ph > settings_.atlasHeight) return false;
  if (shelfX_ + pw > settings_.atlasWidth) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + ph > settings_.atlasHeight) return false;
  x = shelfX_ + kPadding;
  y = shelfY_ + kPadding;
  shelfX_ += pw;
  shelfHeight_ = std::max(shelfHeight_, ph);
  return true;
}

bool Font::TryAddCharacter(char32_t cp) {
  if (glyphs_.contains(cp)) return true;
  AtlasGlyph glyph;
  glyph.advance = Advance(cp, static_cast<float>(settings_.sampleSize));
  if (cp == '\n' || cp == '\r' || cp == ' ' || cp == '\t' || cp == 0x3000 || cp == 0xA0) {
    glyphs_.emplace(cp, glyph);
    return true;
  }
  unsigned index = 0;
  int face = FaceFor(cp, index);
  if (face < 0) face = 0;  // the first face's missing-glyph box
  FT_Face f = faces_->faces[face];
  bool drawn = FT_Load_Glyph(f, index, FT_LOAD_DEFAULT) == 0 &&
               FT_Render_Glyph(f->glyph, FT_RENDER_MODE_SDF) == 0;
  // A glyph one face cannot draw may be drawn by a later face that has it.
  for (size_t next = static_cast<size_t>(face) + 1; !drawn && next < faces_->faces.size(); ++next) {
    const FT_UInt other = FT_Get_Char_Index(faces_->faces[next], cp);
    if (other == 0) continue;
    f = faces_->faces[next];
    drawn = FT_Load_Glyph(f, other, FT_LOAD_DEFAULT) == 0 &&
            FT_Render_Glyph(f->glyph, FT_RENDER_MODE_SDF) == 0;
  }
  if (!drawn) {
    // Nothing to draw (blank glyphs): keep the advance only.
    glyphs_.emplace(cp, glyph);
    return true;
  }
  const FT_Bitmap& bitmap = f->glyph->bitmap;
  const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
  if (w > 0 && h > 0) {
    int x = 0, y = 0;
    if (!Reserve(w, h, x, y)) {
      atlasFull_ = true;
      return false;
    }
    for (int row = 0; row < h; ++row) {
      const uint8_t* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
      std::copy_n(src, w, pixels_.data() + static_cast<size_t>(y + row) * settings_.atlasWidth + x);
    }
    glyph.x = x;
    glyph.y = y;
    glyph.width = w;
    glyph.height = h;
    glyph.left = static_cast<float>(f->glyph->bitmap_left);
    glyph.top = static_cast<float>(f->glyph->bitmap_top);
    ++version_;
  }
  glyphs_.emplace(cp, glyph);
  return true;
}

bool Font::TryAddCharacters(std::string_view utf8, std::string* missing) {
  bool ok = true;
  std::u32string failed;
  for (size_t pos = 0; pos < utf8.size();) {
    const char32_t cp = utf8::Next(utf8, pos);
    if (TryAddCharacter(cp)) continue;
    ok = false;
    if (failed.find(cp) == std::u32string::npos) {
      failed += cp;
      if (missing) utf8::Append(*missing, cp);
    }
  }
  if (ok) atlasFull_ = false;
  return ok;
}

void Font::ClearAtlas() {
  glyphs_.clear();
  std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  atlasFull_ = false;
  ++version_;
  ++clearCount_;
}

}  // namespace engine
