// Glyph fields kept in the data folder between runs, with the machine's fonts; skipped where
// fontconfig finds none.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CacheFile.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/text/Font.h"
#include "engine/text/Utf8.h"
#include "support/GlyphCompare.h"
#include "support/TempFolder.h"

namespace {

using engine::Font;
using testsupport::ExpectSameGlyphs;
using testsupport::LoadGameFont;

int CountChars(const std::string& text) {
  int n = 0;
  for (size_t pos = 0; pos < text.size(); ++n) engine::utf8::Next(text, pos);
  return n;
}

// Runs one start: prepares `text` through the cache, adds it, and drops the font (which writes
// back what it drew). Returns how many of the characters were read from the file.
int StartWithCache(const std::string& file, const std::string& text,
                   std::shared_ptr<Font>* keep = nullptr) {
  auto font = LoadGameFont();
  const int ready = font->PrepareCached(text, file, 2);
  EXPECT_TRUE(font->TryAddCharacters(text));
  if (keep) *keep = font;
  return ready;
}

// The glyphs read back are the glyphs drawn from the outlines, pixel for pixel; a later start
// asking for more keeps what the file held and adds the rest.
TEST(GlyphCacheTest, CachedGlyphsAreTheGlyphsDrawnFromTheOutlines) {
  auto fresh = LoadGameFont();
  if (!fresh) GTEST_SKIP() << "no font found";
  const testsupport::TempFolder folder;
  const std::string file = (folder / "GlyphFields.cache").string();
  const std::string first = "0123456789Lv.あ\u4e00";
  const std::string more = "ABC\u4e00xyz";

  EXPECT_EQ(StartWithCache(file, first), 0);
  EXPECT_EQ(StartWithCache(file, more), 1);  // only the kanji was there
  std::shared_ptr<Font> cached;
  // All of them ("\u4e00" is asked for twice).
  EXPECT_EQ(StartWithCache(file, first + more, &cached), CountChars(first + more) - 1);
  ASSERT_TRUE(fresh->TryAddCharacters(first + more));
  ExpectSameGlyphs(*fresh, *cached, first + more);
}

// A file that is not a sound cache of these faces is never trusted: it is named in the log,
// the glyphs are drawn as if there were none, and a good file replaces it.
TEST(GlyphCacheTest, ABadCacheIsReportedRedrawnAndReplaced) {
  auto fresh = LoadGameFont();
  if (!fresh) GTEST_SKIP() << "no font found";
  const std::string text = "Lv.9 あ";
  const testsupport::TempFolder folder;
  const std::string good = (folder / "good.cache").string();
  EXPECT_EQ(StartWithCache(good, text), 0);
  const std::string goodBytes = *engine::ReadTextFile(good).text;
  ASSERT_TRUE(fresh->TryAddCharacters(text));
  const uint64_t key = fresh->FieldKey();
  ASSERT_NE(key, 0u);

  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
    engine::LogLevel level;
    const char* says;
  };
  const auto bytes = [](std::string content) {
    return [content](const std::string& path) {
      ASSERT_EQ(engine::WriteTextFileSafely(path, content), "");
    };
  };
  std::string flipped = goodBytes;
  flipped[flipped.size() / 2] ^= 0x5A;
  const std::vector<Case> cases = {
      {"cut short", bytes(goodBytes.substr(0, goodBytes.size() - 100)), engine::LogLevel::Warning,
       "is damaged"},
      {"a byte changed", bytes(flipped), engine::LogLevel::Warning, "is damaged"},
      {"not a cache", bytes("{\"stage\": 3}\n"), engine::LogLevel::Warning, "not a cache file"},
      {"an empty file", bytes(""), engine::LogLevel::Warning, "not a cache file"},
      {"glyphs of other faces",
       [](const std::string& path) { engine::WriteCacheFile(path, "glyph fields 1", 42, "x"); },
       engine::LogLevel::Info, "out of date"},
      {"another drawing code",
       [key](const std::string& path) { engine::WriteCacheFile(path, "glyph fields 0", key, ""); },
       engine::LogLevel::Info, "out of date"},
      // Checksum and key right, contents not: a glyph larger than the file holds.
      {"a glyph past the end",
       [key](const std::string& path) {
         std::string payload;
         engine::AppendCacheField(payload, uint32_t{1});
         engine::AppendCacheField(payload, uint32_t{'L'});
         engine::AppendCacheField(payload, uint16_t{2000});
         engine::AppendCacheField(payload, uint16_t{2000});
         engine::AppendCacheField(payload, uint64_t{0});
         engine::WriteCacheFile(path, "glyph fields 1", key, payload);
       },
       engine::LogLevel::Warning, "cut short"},
      {"a huge glyph count",
       [key](const std::string& path) {
         std::string payload;
         engine::AppendCacheField(payload, uint32_t{0xFFFFFFFF});
         engine::WriteCacheFile(path, "glyph fields 1", key, payload);
       },
       engine::LogLevel::Warning, "count is out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = (folder / (std::string(c.name) + ".cache")).string();
    c.make(file);
    engine::LogCapture log;
    std::shared_ptr<Font> font;
    EXPECT_EQ(StartWithCache(file, text, &font), 0);
    EXPECT_TRUE(log.Contains(c.level, "\"" + file + "\"")) << "the file is not named";
    EXPECT_TRUE(log.Contains(c.level, c.says));
    ExpectSameGlyphs(*fresh, *font, text);
    font.reset();
    EXPECT_EQ(StartWithCache(file, text), CountChars(text) - 1) << "not replaced";  // one blank
  }
}

// The build's file is read first and never written; the data folder's file holds only what it
// lacks. A damaged one is named and passed over, and stays as it is.
TEST(GlyphCacheTest, BakedGlyphsComeFirstAndAreNeverWritten) {
  auto fresh = LoadGameFont();
  if (!fresh) GTEST_SKIP() << "no font found";
  const testsupport::TempFolder folder;
  const std::string baked = (folder / "baked.cache").string();
  const std::string digits = "0123456789";
  const std::string text = digits + "Lv.";
  EXPECT_EQ(StartWithCache(baked, digits), 0);
  const std::string bakedBytes = *engine::ReadTextFile(baked).text;
  ASSERT_TRUE(fresh->TryAddCharacters(text));

  // Starts with both files; returns how many characters were read from either.
  const auto start = [&](const std::string& bakedFile, const std::string& data) {
    std::shared_ptr<Font> font = LoadGameFont();
    const int read = font->PrepareCached(text, data, 2, bakedFile);
    EXPECT_TRUE(font->TryAddCharacters(text));
    ExpectSameGlyphs(*fresh, *font, text);
    return read;
  };
  const std::string data = (folder / "data.cache").string();
  EXPECT_EQ(start(baked, data), 10);
  EXPECT_EQ(start(baked, data), 13);
  // The data folder's file got "Lv." only.
  EXPECT_EQ(LoadGameFont()->PrepareCached(text, data, -1), 3);
  EXPECT_EQ(*engine::ReadTextFile(baked).text, bakedBytes);

  std::string flipped = bakedBytes;
  flipped[flipped.size() / 2] ^= 0x5A;
  ASSERT_EQ(engine::WriteTextFileSafely(baked, flipped), "");
  const std::string other = (folder / "other.cache").string();
  {
    engine::LogCapture log;
    EXPECT_EQ(start(baked, other), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"" + baked + "\" is damaged"));
  }
  EXPECT_EQ(start(baked, other), 13) << "the drawn glyphs were not kept in the data folder";
  EXPECT_EQ(*engine::ReadTextFile(baked).text, flipped);
}

}  // namespace
