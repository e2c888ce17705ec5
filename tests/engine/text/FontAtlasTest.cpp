// The distance-field atlas with the machine's fonts; skipped where fontconfig finds none.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/text/Font.h"
#include "engine/text/FontLocator.h"
#include "engine/text/Utf8.h"
#include "support/TempFolder.h"

namespace {

using engine::Font;
using engine::FontAtlasSettings;

std::shared_ptr<Font> LoadGameFont(const FontAtlasSettings& atlas = {}) {
  engine::log::SetConsoleEnabled(false);
  const auto files = engine::FontLocator::FindAll(engine::FontSettings{});
  return files.empty() ? nullptr : Font::Load(files, atlas);
}

TEST(FontLocatorTest, PathsPassThroughAndPatternsFindFiles) {
  const auto found = engine::FontLocator::Find("DejaVu Sans");
  if (!found) GTEST_SKIP() << "fontconfig found no font";
  EXPECT_TRUE(std::filesystem::exists(found->path));
  const auto same = engine::FontLocator::Find(found->path);
  ASSERT_TRUE(same);
  EXPECT_EQ(same->path, found->path);
  EXPECT_FALSE(engine::FontLocator::Find(""));
}

TEST(FontLocatorTest, AMissingFontFileIsNotSwappedForAnotherFace) {
  engine::log::SetConsoleEnabled(false);
  engine::LogCapture log;
  const testsupport::TempFolder folder;
  const auto dir = folder / "no_such_fonts";
  for (const std::string& path :
       {(dir / "Game.ttf").string(), std::string("Game-Bold.otf"), dir.string()}) {
    log.Clear();
    EXPECT_FALSE(engine::FontLocator::Find(path)) << path;
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "font file \"" + path + "\" does not exist"))
        << path;
  }
}

TEST(FontAtlasTest, AddsLatinAndJapaneseGlyphsAsDistanceFields) {
  auto font = LoadGameFont();
  if (!font) GTEST_SKIP() << "no font found";
  std::string missing;
  ASSERT_TRUE(font->TryAddCharacters("Lv.9 あ", &missing));
  EXPECT_TRUE(missing.empty());
  EXPECT_TRUE(font->HasCharacter(U'L'));
  EXPECT_FALSE(font->HasCharacter(U'Q'));
  const engine::AtlasGlyph* l = font->FindGlyph(U'l');
  ASSERT_EQ(l, nullptr);  // lower-case l was never asked for
  const engine::AtlasGlyph* a = font->FindGlyph(U'あ');
  ASSERT_NE(a, nullptr);
  ASSERT_GT(a->width, 0);
  const engine::AtlasGlyph* space = font->FindGlyph(U' ');
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->width, 0);
  EXPECT_GT(space->advance, 0);
  // The field is high inside the stroke of "L" (its left stem) and zero far outside.
  const engine::AtlasGlyph* L = font->FindGlyph(U'L');
  ASSERT_NE(L, nullptr);
  const auto& px = font->AtlasPixels();
  const int w = font->AtlasWidth();
  const int stemX = L->x + font->Spread() + 2;
  const int midY = L->y + L->height / 2;
  EXPECT_GT(px[midY * w + stemX], 128);
  EXPECT_LT(px[L->y * w + L->x], 40);
  // A full-width kana is about one font size wide; Latin letters less.
  EXPECT_NEAR(font->Advance(U'あ', 40), 40, 4);
  EXPECT_LT(font->Advance(U'L', 40), 30);
}

TEST(FontAtlasTest, FullAtlasReportsWhatDidNotFitAndClearingMakesRoom) {
  FontAtlasSettings small;
  small.atlasWidth = small.atlasHeight = 96;
  auto font = LoadGameFont(small);
  if (!font) GTEST_SKIP() << "no font found";
  const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ";
  std::string missing;
  EXPECT_FALSE(font->TryAddCharacters(text, &missing));
  EXPECT_TRUE(font->AtlasFull());
  ASSERT_FALSE(missing.empty());
  EXPECT_EQ(missing.find('A'), std::string::npos);  // the first ones fitted
  EXPECT_EQ(missing.back(), 'Z');
  EXPECT_EQ(missing.find('J'), missing.rfind('J'));  // reported once each
  const int kept = font->GlyphCount();
  const auto version = font->AtlasVersion();

  font->ClearAtlas();
  EXPECT_EQ(font->GlyphCount(), 0);
  EXPECT_FALSE(font->AtlasFull());
  EXPECT_NE(font->AtlasVersion(), version);
  EXPECT_EQ(font->AtlasWidth(), 96);
  std::string none;
  EXPECT_TRUE(font->TryAddCharacters("XYZ", &none));
  EXPECT_TRUE(none.empty());
  EXPECT_LT(font->GlyphCount(), kept);
}

// The pixels of one glyph's rectangle in the atlas.
std::vector<uint8_t> GlyphPixels(const Font& font, char32_t cp) {
  std::vector<uint8_t> out;
  const engine::AtlasGlyph* g = font.FindGlyph(cp);
  if (!g) return out;
  for (int y = 0; y < g->height; ++y)
    for (int x = 0; x < g->width; ++x)
      out.push_back(
          font.AtlasPixels()[static_cast<size_t>(g->y + y) * font.AtlasWidth() + g->x + x]);
  return out;
}

// Glyphs drawn ahead on workers are the glyphs drawn on demand, whether a worker or the caller
// got to them first (an empty code point box included), and placing them ahead never fills the
// atlas: what is asked for later still finds room or reports itself.
TEST(FontAtlasTest, PreparedGlyphsAreTheGlyphsDrawnOnDemand) {
  const std::string text = "Lv.9 あ\u4e00ABC\U0010FFFD";
  auto onDemand = LoadGameFont();
  if (!onDemand) GTEST_SKIP() << "no font found";
  ASSERT_TRUE(onDemand->TryAddCharacters(text));
  for (const int threads : {1, 3}) {
    SCOPED_TRACE(threads);
    auto prepared = LoadGameFont();
    prepared->Prepare(text, threads);
    // Asked for at once: some are still pending and drawn here, some waited for.
    ASSERT_TRUE(prepared->TryAddCharacters(text));
    for (size_t pos = 0; pos < text.size();) {
      const char32_t cp = engine::utf8::Next(text, pos);
      const engine::AtlasGlyph* a = onDemand->FindGlyph(cp);
      const engine::AtlasGlyph* b = prepared->FindGlyph(cp);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(a->width, b->width);
      EXPECT_EQ(a->height, b->height);
      EXPECT_EQ(a->left, b->left);
      EXPECT_EQ(a->top, b->top);
      EXPECT_EQ(a->advance, b->advance);
      EXPECT_EQ(GlyphPixels(*onDemand, cp), GlyphPixels(*prepared, cp));
    }
  }

  FontAtlasSettings small;
  small.atlasWidth = small.atlasHeight = 96;
  auto font = LoadGameFont(small);
  font->Prepare("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  while (font->PreparedReady() < 26) std::this_thread::yield();
  const int placed = font->AddPreparedGlyphs();
  EXPECT_GT(placed, 0);
  EXPECT_LT(placed, 26);
  EXPECT_FALSE(font->AtlasFull());
  EXPECT_TRUE(font->HasCharacter(U'A'));
  EXPECT_FALSE(font->HasCharacter(U'Z'));
  EXPECT_FALSE(font->TryAddCharacter(U'Z'));
  EXPECT_TRUE(font->AtlasFull());
}

// A font dropped while its workers still draw stops them and lets them go.
TEST(FontAtlasTest, AFontWithWorkersAtWorkCanBeDropped) {
  auto font = LoadGameFont();
  if (!font) GTEST_SKIP() << "no font found";
  font->Prepare("あいうえおかきくけこさしすせそたちつてとなにぬねの", 2);
  font.reset();
}

TEST(FontAtlasTest, CharacterNoFaceHasDoesNotFailTheAdd) {
  auto font = LoadGameFont();
  if (!font) GTEST_SKIP() << "no font found";
  // A private-use code point: drawn as the missing-glyph box, so re-adding never loops.
  EXPECT_TRUE(font->TryAddCharacters("\xEE\x80\x80"));
  EXPECT_TRUE(font->HasCharacter(U'\xE000'));
}

}  // namespace

namespace {
// A copy of `from` whose glyph outlines are overwritten with `fill` from `part` of the way into
// them on: the header and the character map still read.
std::filesystem::path DamagedCopy(const std::string& from, const std::filesystem::path& to,
                                  char fill, double part = 0) {
  std::ifstream in(from, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto u16 = [&](size_t at) {
    return (static_cast<uint8_t>(bytes[at]) << 8) | static_cast<uint8_t>(bytes[at + 1]);
  };
  const auto u32 = [&](size_t at) { return (uint32_t(u16(at)) << 16) | u16(at + 2); };
  for (int t = 0; t < u16(4); ++t) {
    const size_t record = 12 + static_cast<size_t>(t) * 16;
    if (bytes.compare(record, 4, "glyf") != 0) continue;
    const auto skip = static_cast<uint32_t>(u32(record + 12) * part);
    std::fill_n(bytes.begin() + u32(record + 8) + skip, u32(record + 12) - skip, fill);
  }
  std::ofstream(to, std::ios::binary) << bytes;
  return to;
}
}  // namespace

// Text must not vanish without a word: a face whose glyphs cannot be drawn is named and the next
// face draws instead.
TEST(FontAtlasTest, AFaceWithBrokenGlyphsIsReportedAndTheNextOneDraws) {
  const auto good = engine::FontLocator::Find("DejaVu Sans");
  if (!good || good->path.find(".ttf") == std::string::npos) GTEST_SKIP() << "no TrueType font";
  engine::log::SetConsoleEnabled(false);
  const auto dir = std::filesystem::temp_directory_path();
  for (const char fill : {'\0', '\xff'}) {
    const auto broken = DamagedCopy(good->path, dir / "spinrace_damaged_font.ttf", fill);
    engine::LogCapture log;
    auto font = Font::Load({{broken.string(), 0}, *good});
    std::filesystem::remove(broken);
    ASSERT_TRUE(font);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, broken.string())) << int(fill);
    ASSERT_TRUE(font->TryAddCharacter(U'A'));
    const engine::AtlasGlyph* glyph = font->FindGlyph(U'A');
    ASSERT_NE(glyph, nullptr);
    EXPECT_GT(glyph->width, 0) << int(fill);
  }
}

// Damage past the glyphs checked at load: the face loads, and the first glyph it cannot draw is
// named once while the next face draws it.
TEST(FontAtlasTest, AGlyphAFaceCannotDrawIsReportedAndTheNextFaceDrawsIt) {
  const auto good = engine::FontLocator::Find("DejaVu Sans");
  if (!good || good->path.find(".ttf") == std::string::npos) GTEST_SKIP() << "no TrueType font";
  engine::log::SetConsoleEnabled(false);
  const auto broken = DamagedCopy(
      good->path, std::filesystem::temp_directory_path() / "spinrace_damaged_late_glyphs.ttf",
      '\xff', 0.5);
  engine::LogCapture log;
  auto font = Font::Load({{broken.string(), 0}, *good});
  ASSERT_TRUE(font);
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, broken.string()));
  ASSERT_TRUE(font->TryAddCharacter(U'\u263A'));
  ASSERT_TRUE(font->TryAddCharacter(U'\u263B'));
  std::filesystem::remove(broken);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "U+263A"));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "U+263B"));
  const engine::AtlasGlyph* glyph = font->FindGlyph(U'\u263A');
  ASSERT_NE(glyph, nullptr);
  EXPECT_GT(glyph->width, 0);
}
