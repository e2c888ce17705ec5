/*
 * Checks string helpers that change case, split, join and pad UTF-8 text, with an exact expected
 * result for each call. The case conversions and the padding run from tables, where one loop feeds
 * every row through the helper and compares; the rest are single calls. The tests share no state,
 * so they can run in any order. Non-ASCII inputs show whether a helper counts characters, bytes or
 * display width.
 */
#include "util/StringExtension.h"

#include <gtest/gtest.h>

namespace {

// Words are split at underscores and empty pieces vanish, so "_stage__data_" gives "StageData".
// Going back, each capital starts a word, hence "a_b_c_data", yet the one in "stage_Data" adds no
// second underscore.
TEST(StringExtensionTest, CaseConversions) {
  struct Case {
    std::string (*op)(std::string_view);
    const char* in;
    const char* out;
  } cases[] = {
      {StringExtension::ToTitleCase, "", ""},
      {StringExtension::ToTitleCase, "stage", "Stage"},
      {StringExtension::ToTitleCase, "éclair", "Éclair"},
      {StringExtension::ToTitleCase, "すごい", "すごい"},
      {StringExtension::SnakeToPascalCase, "stage_data", "StageData"},
      {StringExtension::SnakeToPascalCase, "STAGE_CLEAR_count", "StageClearCount"},
      {StringExtension::SnakeToPascalCase, "_stage__data_", "StageData"},
      {StringExtension::PascalToSnakeCase, "PlayerData", "player_data"},
      {StringExtension::PascalToSnakeCase, "ABCData", "a_b_c_data"},
      {StringExtension::PascalToSnakeCase, "stage_Data", "stage_data"},
      {StringExtension::ToUpperNum, "Lv.10", "Lv.\uFF11\uFF10"},
      {StringExtension::Red, "x", "<color=red>x</color>"},
      {StringExtension::Lime, "x", "<color=lime>x</color>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(c.op(c.in), c.out);
  }
}

TEST(StringExtensionTest, SplittingAndPieces) {
  EXPECT_EQ(StringExtension::SplitFirst("a.b.c", '.'), "a");
  EXPECT_EQ(StringExtension::SplitLast("a.b.c", '.'), "c");
  EXPECT_EQ(StringExtension::SplitFirst(".a", '.'), "");
  EXPECT_EQ(StringExtension::SplitFirst("abc", '.'), "abc");
  // The separator here is a char32_t, since this character takes three bytes in UTF-8 and would
  // not fit in a char.
  EXPECT_EQ(StringExtension::SplitLast("ステージ・一", U'・'), "一");

  using Pieces = std::vector<std::string>;
  // The outer parentheses keep the macro from taking the commas between the braces as argument
  // separators.
  EXPECT_EQ(StringExtension::SubstringAtCount("abcdefg", 3), (Pieces{"abc", "def", "g"}));
  EXPECT_EQ(StringExtension::SubstringAtCount("abcdef", 3), (Pieces{"abc", "def"}));
  EXPECT_EQ(StringExtension::SubstringAtCount("あいう", 2), (Pieces{"あい", "う"}));
  // An empty text gives no pieces at all, not one empty piece.
  EXPECT_EQ(StringExtension::SubstringAtCount("", 2), Pieces{});
  // A count below 1 would never end: the whole text as one piece.
  EXPECT_EQ(StringExtension::SubstringAtCount("abc", 0), Pieces{"abc"});
  // Two units each: a piece never ends inside a character.
  EXPECT_EQ(StringExtension::SubstringAtCount("\U0002000Ba", 1), (Pieces{"\U0002000B", "a"}));
}

TEST(StringExtensionTest, EmptinessAndJoining) {
  EXPECT_TRUE(StringExtension::IsNullOrEmpty(""));
  EXPECT_FALSE(StringExtension::IsNullOrEmpty(" "));
  EXPECT_TRUE(StringExtension::IsNullOrWhiteSpace(" \t\n\u3000"));
  EXPECT_FALSE(StringExtension::IsNullOrWhiteSpace(" a "));
  EXPECT_EQ(StringExtension::Append("Lv.", 12), "Lv.12");
  EXPECT_EQ(StringExtension::Append("a", std::string_view("b")), "ab");
  EXPECT_EQ(StringExtension::Append("x", 1.5), "x1.5");
  EXPECT_EQ(StringExtension::Concat({"a", "b", "c"}), "abc");
  EXPECT_EQ(StringExtension::Combine(", ", {"a", "b", "c"}), "a, b, c");
  EXPECT_EQ(StringExtension::Combine(", ", std::vector<std::string>{}), "");
}

TEST(StringExtensionTest, PaddingToADisplayWidth) {
  struct Case {
    const char* text;
    // Target width in display bytes: "aあ" is 1 + 2 = 3, so a width of 6 adds three spaces. An
    // empty text gets no padding at all.
    int width;
    int codePage;
    bool left;
    const char* expected;
  } cases[] = {
      {"ab", 6, 1252, true, "    ab"},
      {"ab", 6, 1252, false, "ab    "},
      {"aあ", 6, 932, true, "   aあ"},      // two bytes in Shift_JIS: width 3
      {"aあ", 6, 65001, true, "   aあ"},    // three bytes in UTF-8 still count two
      {"abcdef", 4, 1252, true, "abcdef"},  // already wider
      {"", 4, 1252, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string padded = c.left
                                   ? StringExtension::PadLeftInBytes(c.text, c.width, c.codePage)
                                   : StringExtension::PadRightInBytes(c.text, c.width, c.codePage);
    EXPECT_EQ(padded, c.expected);
  }
  // The code page decides the width: the same character counts one under 1252 and two under 932.
  EXPECT_EQ(StringExtension::DisplayWidthInBytes("\u00E9", 1252), 1);
  EXPECT_EQ(StringExtension::DisplayWidthInBytes("\u00E9", 932), 2);
  // An unknown code page: only ASCII counts as one byte.
  EXPECT_EQ(StringExtension::DisplayWidthInBytes("a\u00E9", 99999), 3);
}

}  // namespace
