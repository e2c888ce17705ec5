// The files the build bakes for the start (build/<preset>/baked) are what the game would draw
// itself; skipped where fontconfig finds no font (nothing is baked there).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/DigitSprites.h"
#include "content/Runtime.h"
#include "engine/core/CacheFile.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/text/Font.h"
#include "engine/text/FontLocator.h"
#include "engine/text/Utf8.h"
#include "support/GlyphCompare.h"
#include "support/TempFolder.h"
#include "ui/Texts.h"

namespace {

// Holds the baked glyph fields and digit sprites against what the same code draws from a font at
// run time, then runs the bake program as a child process and reads its output back. The first two
// tests only read the shared folder named here; bad copies and new bakes go into temporary
// folders. Without a usable font the tests skip instead of failing.
const std::string kBaked = SPINRACE_BAKED_DIR;

using testsupport::LoadGameFont;

// Counts distinct code points, leaving out space and newline, to match the number of glyphs a bake
// should hold. Next moves `pos` on, so the loop has no step of its own. "a b\na" gives 2: a and b
// are added, the blanks are passed over and the second a is already in `seen`.
int CountInked(const std::string& text) {
  std::u32string seen;
  for (size_t pos = 0; pos < text.size();) {
    const char32_t cp = engine::utf8::Next(text, pos);
    if (cp != ' ' && cp != '\n' && seen.find(cp) == std::u32string::npos) seen += cp;
  }
  return static_cast<int>(seen.size());
}

TEST(StartBakeTest, BakedGlyphsAreTheGlyphsDrawnFromTheOutlines) {
  auto fresh = LoadGameFont();
  if (!fresh) GTEST_SKIP() << "no font found";
  const std::string chars = content::BakedCharacters();
  // A second font object, so the baked glyphs cannot come from what `fresh` draws.
  auto baked = LoadGameFont();
  EXPECT_EQ(baked->PrepareCached(chars, {}, -1, kBaked + "/GlyphFields.cache"), CountInked(chars))
      << "not every character of the shipped texts was baked";
  fresh->Prepare(chars, 4);
  // Both fonts must hold the characters before their glyphs can be compared, hence ASSERT here.
  ASSERT_TRUE(fresh->TryAddCharacters(chars));
  ASSERT_TRUE(baked->TryAddCharacters(chars));
  testsupport::ExpectSameGlyphs(*fresh, *baked, chars);
}

// The baked picture is the drawn one; a bad copy of it is named, passed over (the picture is
// drawn and kept in the data folder) and left as it was.
TEST(StartBakeTest, BakedDigitSpritesAreTheDrawnOnes) {
  auto font = LoadGameFont();
  if (!font) GTEST_SKIP() << "no font found";
  const std::string file = kBaked + "/DigitSprites.cache";
  // With both paths empty there is no file to read or keep, so this picture is the drawn reference
  // for the rest of the test.
  const content::DigitPicture drawn = content::MakeDigitPicture(*font, {}, {});
  const content::DigitPicture baked = content::MakeDigitPicture(*font, file, {});
  EXPECT_EQ(baked.from, file);
  EXPECT_TRUE(drawn.from.empty());
  EXPECT_EQ(baked.width, drawn.width);
  EXPECT_EQ(baked.height, drawn.height);
  EXPECT_TRUE(baked.rgba == drawn.rgba) << "the baked digits differ from the drawn ones";

  const std::string bytes = *engine::ReadTextFile(file).text;
  std::string flipped = bytes;
  // XOR with a nonzero value is sure to change the byte, and the size stays the same, so the
  // length cannot give this copy away as it can the cut one.
  flipped[flipped.size() / 2] ^= 0x5A;
  struct Case {
    const char* name;
    std::string content;
    engine::LogLevel level;
    const char* says;
  };
  // A sound file of another font.
  const testsupport::TempFolder scratch;
  ASSERT_EQ(engine::WriteCacheFile(scratch / "stale", "digit sprites 1", 42, "x"), "");
  const std::string stale = *engine::ReadTextFile(scratch / "stale").text;
  const std::vector<Case> cases = {
      {"cut short", bytes.substr(0, bytes.size() / 2), engine::LogLevel::Warning, "is damaged"},
      {"a byte changed", flipped, engine::LogLevel::Warning, "is damaged"},
      {"another font", stale, engine::LogLevel::Info, "is out of date"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case: a data.cache left by the case before would be loaded, and the
    // drawing would go untested.
    const testsupport::TempFolder folder;
    const std::string bad = (folder / "baked.cache").string();
    const std::string data = (folder / "data.cache").string();
    ASSERT_EQ(engine::WriteTextFileSafely(bad, c.content), "");
    engine::LogCapture log;
    const content::DigitPicture picture = content::MakeDigitPicture(*font, bad, data);
    EXPECT_TRUE(log.Contains(c.level, "\"" + bad + "\" " + c.says));
    EXPECT_TRUE(picture.rgba == drawn.rgba);
    // The second call finds the bad file still there and takes the picture from the data folder,
    // which shows that the first call kept its drawing.
    EXPECT_EQ(content::MakeDigitPicture(*font, bad, data).from, data);
    EXPECT_EQ(*engine::ReadTextFile(bad).text, c.content);
  }
}

// The page's bake: its own faces named by file, English and the digits only. A named face that
// is not there fails the bake, with nothing left behind, rather than bake for the wrong fonts.
TEST(StartBakeTest, PageBakeHoldsEnglishAndNeedsItsFaces) {
  const auto found = engine::FontLocator::FindAll(engine::FontSettings{});
  // Two faces are needed, as the cases below pass the first as Latin and the second as Japanese.
  if (found.size() < 2) GTEST_SKIP() << "no font found";
  const std::string english = content::BakedCharacters(false);
  std::string japaneseOnly;
  const std::string japanese = ui::Texts::Characters(ui::Language::Japanese);
  for (size_t pos = 0; pos < japanese.size() && japaneseOnly.empty();) {
    // The start is kept before Next moves on, so substr cuts out the whole UTF-8 sequence and not
    // a single byte of it.
    const size_t at = pos;
    engine::utf8::Next(japanese, pos);
    const std::string one = japanese.substr(at, pos - at);
    if (english.find(one) == std::string::npos) japaneseOnly = one;
  }
  // An empty string would make the later check for 0 glyphs prove nothing.
  ASSERT_FALSE(japaneseOnly.empty());
  struct Case {
    const char* name;
    engine::FontSettings faces;
    bool baked;
  };
  const std::vector<Case> cases = {
      {"both faces", {found[0].path, found[1].path}, true},
      {"a face missing", {found[0].path, "/no/such/face.ttf"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testsupport::TempFolder out;
    const std::string command = std::string("\"") + SPINRACE_START_BAKE + "\" \"" +
                                out.Path().string() + "\" assets --texts en --latin \"" +
                                c.faces.latin + "\" --japanese \"" + c.faces.japanese +
                                "\" >/dev/null 2>&1";
    // Only the exit status is looked at, since the output is thrown away: zero has to go with a
    // finished bake, nonzero with the missing face.
    EXPECT_EQ(std::system(command.c_str()) == 0, c.baked);
    const std::string glyphs = (out / "GlyphFields.cache").string();
    const std::string digits = (out / "DigitSprites.cache").string();
    if (!c.baked) {
      EXPECT_FALSE(std::filesystem::exists(glyphs));
      EXPECT_FALSE(std::filesystem::exists(digits));
      continue;
    }
    const auto font = engine::Font::Load(engine::FontLocator::FindAll(c.faces));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->PrepareCached(english, {}, -1, glyphs), CountInked(english));
    EXPECT_EQ(font->PrepareCached(japaneseOnly, {}, -1, glyphs), 0) << "more than English baked";
    EXPECT_EQ(content::MakeDigitPicture(*font, digits, {}).from, digits);
  }
}

}  // namespace
