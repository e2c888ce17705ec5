// Line breaking and placement with a monospaced stand-in font, so every width is exact.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/TextGenerator.h"
#include "engine/text/Utf8.h"

namespace {

using engine::TextGenerationSettings;
using engine::TextGenerator;

// Latin characters 10 wide, CJK characters 20 wide, lines 30 high with the baseline 24 down.
class MonoMetrics : public engine::IGlyphMetrics {
 public:
  float Advance(char32_t cp, float fontSize) const override {
    // Widths scale linearly from size 20: at size 40 the unit is 2 and a Latin character is 20
    // wide.
    const float unit = fontSize / 20.0f;
    return (TextGenerator::IsWrapAnywhere(cp) ? 20.0f : 10.0f) * unit;
  }
  float Ascent(float fontSize) const override { return 24.0f * fontSize / 20.0f; }
  float LineHeight(float fontSize) const override { return 30.0f * fontSize / 20.0f; }
};

std::vector<int> LineStarts(const TextGenerator& g) {
  std::vector<int> starts;
  for (const auto& line : g.Lines()) starts.push_back(line.startCharIdx);
  return starts;
}

// Size 20 makes the metrics' unit 1, so the widths in the tests can be read as 10 per Latin
// character. A width of 0 turns wrapping off.
TextGenerationSettings Box(float width, float height = 0) {
  TextGenerationSettings s;
  s.fontSize = 20;
  s.extents = {width, height};
  return s;
}

// Starts are character indices, and a space belongs to the line it ends. With "hello world" at 80,
// "world" would reach 110, so it moves down whole and the second line starts at 6, after the
// space.
TEST(TextGeneratorTest, LineStartsForWrappingCases) {
  struct Case {
    const char* name;
    std::string text;
    float width;
    std::vector<int> starts;
  } cases[] = {
      {"fits", "hello", 100, {0}},
      {"wraps at the space", "hello world", 80, {0, 6}},
      {"spaces hang past the edge", "abcd     efg", 40, {0, 9}},
      {"long word is cut", "abcdefghij", 40, {0, 4, 8}},
      {"line feed always breaks", "ab\ncd", 100, {0, 3}},
      {"final line feed opens an empty line", "ab\n", 100, {0, 3}},
      {"no width never wraps", "hello world", 0, {0}},
      // あいうえお are 20 wide: four fit into 80.
      {"Japanese wraps between any two characters", "あいうえおかき", 80, {0, 4}},
      {"Latin word before Japanese breaks before the kana", "abcdefあい", 70, {0, 6}},
      {"one character wider than the line stays alone", "あい", 10, {0, 1}},
  };
  MonoMetrics metrics;
  TextGenerator g;
  for (const Case& c : cases) {
    // One generator serves all cases, so each call must replace the lines of the one before.
    g.Populate(c.text, Box(c.width), metrics);
    EXPECT_EQ(LineStarts(g), c.starts) << c.name;
  }
}

TEST(TextGeneratorTest, IndicesCountUtf16UnitsAndBytes) {
  MonoMetrics metrics;
  TextGenerator g;
  // U+1F600 takes two UTF-16 units and four bytes.
  const std::string text =
      "\xF0\x9F\x98\x80"
      "ab cd";
  g.Populate(text, Box(35), metrics);
  ASSERT_EQ(g.LineCount(), 2);
  // The second line starts at "c": 2 units for the emoji plus "a", "b" and the space make 5, while
  // in bytes it is 4 + 3 = 7.
  EXPECT_EQ(g.Lines()[1].startCharIdx, 5);
  EXPECT_EQ(g.Lines()[1].startByte, 7);
  EXPECT_EQ(g.CharacterCount(), 7);
  EXPECT_EQ(engine::utf8::Utf16Length(text), 7);
}

TEST(TextGeneratorTest, TagsTakeNoRoomButKeepTheirIndices) {
  MonoMetrics metrics;
  TextGenerator g;
  // Without the tag "abcd efgh" wraps after the space; the tag must not push it earlier.
  const std::string text = "<color=red>abcd</color> efgh";
  g.Populate(text, Box(80), metrics);
  // The opening tag fills indices 0 to 10, "abcd" 11 to 14, the closing tag 15 to 22 and the space
  // 23, so "efgh" starts at 24. It wraps because the nine visible characters need 90.
  ASSERT_EQ(LineStarts(g), (std::vector<int>{0, 24}));
  ASSERT_EQ(g.Glyphs().size(), 9u);
  EXPECT_FLOAT_EQ(g.Glyphs()[0].color.g, 0.0f);  // red
  EXPECT_FLOAT_EQ(g.Glyphs()[5].color.g, 1.0f);  // default white after </color>
  EXPECT_EQ(g.Glyphs()[0].charIdx, 11);

  auto plain = Box(80);
  plain.richText = false;
  g.Populate(text, plain, metrics);
  // As plain text the tags take room: 28 characters at eight to a line cannot fit on two lines.
  EXPECT_GT(g.LineCount(), 2);
  // Unknown tags are text.
  g.Populate("<x>ab", Box(0), metrics);
  EXPECT_EQ(g.Glyphs().size(), 5u);
}

TEST(TextGeneratorTest, SizeTagScalesAdvances) {
  MonoMetrics metrics;
  TextGenerator g;
  g.Populate("a<size=40>b</size>c", Box(0), metrics);
  ASSERT_EQ(g.Glyphs().size(), 3u);
  EXPECT_FLOAT_EQ(g.Glyphs()[1].advance, 20.0f);
  // "a" takes 10 and the doubled "b" 20, so "c" starts at 30. The largest size on the line sets
  // its height, 30 * 40 / 20 = 60.
  EXPECT_FLOAT_EQ(g.Glyphs()[2].origin.x, 30.0f);
  EXPECT_FLOAT_EQ(g.Lines()[0].height, 60.0f);
  // Sizes that are not a usable number are text, not tags.
  for (const char* bad : {"<size=inf>b", "<size=nan>b", "<size=0>b", "<size=1e99>b"}) {
    g.Populate(bad, Box(0), metrics);
    // The strings are ASCII, so their byte length is the glyph count when nothing is taken as a
    // tag. The height of 30 shows that the font size did not change either.
    EXPECT_EQ(g.Glyphs().size(), std::string(bad).size()) << bad;
    EXPECT_FLOAT_EQ(g.PreferredSize().y, 30.0f) << bad;
  }
}

// Positions have y pointing up. "abc" is 30 wide, so centred it starts at (100 - 30) / 2 = 35 and
// right-aligned at 70. The baseline lies 24 below the line's top: 100 - 24 = 76 at the top, 65 -
// 24 = 41 in the middle, 30 - 24 = 6 at the bottom.
TEST(TextGeneratorTest, AlignmentPlacesLinesInTheRectangle) {
  MonoMetrics metrics;
  TextGenerator g;
  auto s = Box(100, 100);
  struct Case {
    engine::TextAnchorX x;
    engine::TextAnchorY y;
    float firstX, baseline;
  } cases[] = {
      {engine::TextAnchorX::Left, engine::TextAnchorY::Top, 0, 76},
      {engine::TextAnchorX::Center, engine::TextAnchorY::Middle, 35, 41},
      {engine::TextAnchorX::Right, engine::TextAnchorY::Bottom, 70, 6},
  };
  for (const Case& c : cases) {
    s.anchorX = c.x;
    s.anchorY = c.y;
    g.Populate("abc  ", s, metrics);  // trailing spaces do not count for alignment
    ASSERT_FALSE(g.Glyphs().empty());
    EXPECT_FLOAT_EQ(g.Glyphs()[0].origin.x, c.firstX);
    EXPECT_FLOAT_EQ(g.Glyphs()[0].origin.y, c.baseline);
  }
}

// At width 40 the twelve letters make three lines, 90 high. A line that does not fit whole is
// dropped, so 65 leaves two lines of four, and 20 leaves nothing.
TEST(TextGeneratorTest, TruncatedHeightCountsOnlyVisibleCharacters) {
  MonoMetrics metrics;
  TextGenerator g;
  auto s = Box(40, 65);  // two 30-high lines fit
  s.verticalOverflow = false;
  g.Populate("abcdefghijkl", s, metrics);
  EXPECT_EQ(g.LineCount(), 2);
  EXPECT_EQ(g.CharacterCountVisible(), 8);
  EXPECT_EQ(g.Glyphs().size(), 8u);
  s.extents.y = 20;  // not even one line
  g.Populate("abc", s, metrics);
  EXPECT_EQ(g.CharacterCountVisible(), 0);
  s.verticalOverflow = true;
  g.Populate("abcdefghijkl", s, metrics);
  // With overflow allowed the height of 20 no longer limits anything.
  EXPECT_EQ(g.CharacterCountVisible(), 12);
}

TEST(TextGeneratorTest, BrokenUtf8StillLaysOut) {
  MonoMetrics metrics;
  TextGenerator g;
  const std::string text =
      "a\xE3\x81"
      "b\xFF";
  g.Populate(text, Box(0), metrics);
  // Each stray byte becomes one replacement character.
  ASSERT_EQ(g.Glyphs().size(), 5u);
  // The cut-off sequence E3 81 gives glyphs 1 and 2, and "b" after it is kept as glyph 3.
  EXPECT_EQ(g.Glyphs()[1].codePoint, U'\xFFFD');
  EXPECT_EQ(g.Glyphs()[3].codePoint, U'b');
  EXPECT_EQ(g.Glyphs()[4].codePoint, U'\xFFFD');
}

TEST(TextColorTest, ParsesHexAndNames) {
  engine::ColorF c;
  ASSERT_TRUE(engine::ParseTextColor("#FF800040", c));
  EXPECT_NEAR(c.g, 128 / 255.0f, 1e-6);
  // The fourth pair is alpha: 0x40 is 64. A colour without one, like the name below, comes out
  // opaque.
  EXPECT_NEAR(c.a, 64 / 255.0f, 1e-6);
  ASSERT_TRUE(engine::ParseTextColor("\"lime\"", c));
  EXPECT_EQ(c, (engine::ColorF{0, 1, 0, 1}));
  // Five digits match no accepted length.
  EXPECT_FALSE(engine::ParseTextColor("#12345", c));
  EXPECT_FALSE(engine::ParseTextColor("chartreuse-ish", c));
}

}  // namespace
