#include "util/TextExtension.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/text/EstimatedGlyphMetrics.h"
#include "engine/text/RichTextLabel.h"
#include "engine/ui/RectTransform.h"

namespace {

// A monospaced layout that breaks anywhere: `width` 16-bit units per line, "\n" starts a line.
std::vector<int> MonospaceLines(const std::u16string& t, int width) {
  std::vector<int> starts{0};
  int column = 0;
  for (int i = 0; i < static_cast<int>(t.size()); ++i) {
    if (t[i] == u'\n') {
      starts.push_back(i + 1);
      column = 0;
      continue;
    }
    if (column == width) {
      starts.push_back(i);
      column = 0;
    }
    ++column;
  }
  return starts;
}

std::u16string Hyphenate(const std::u16string& text, int width) {
  return TextExtension::Hyphenate(
      text, [width](const std::u16string& t) { return MonospaceLines(t, width); });
}

TEST(TextExtensionTest, LineBreakingRules) {
  struct Case {
    const char* what;
    std::u16string text;
    int width;
    std::u16string expected;
  } cases[] = {
      {"full stop takes the character before it", u"あいう。", 3, u"あい\nう。"},
      {"bracket and full stop take the character before the bracket", u"あいう」。", 3,
       u"あい\nう」。"},
      {"small kana at a line head", u"かきくっ", 3, u"かき\nくっ"},
      {"a dash run split across lines moves whole", u"あいう——え", 4, u"あいう\n——え"},
      {"a dash run from index 1 stays", u"あ——い", 2, u"あ——い"},
      {"forbidden head at index 1 stays", u"あ。", 1, u"あ。"},
      {"a forbidden run takes the character before the run", u"あいう、」", 3, u"あい\nう、」"},
      {"fits: unchanged", u"あいう。", 4, u"あいう。"},
      {"a line feed already before the full stop", u"ab\n。c", 10, u"ab\n。c"},
      {"a forbidden head on a later line", u"あいうえおか。", 3, u"あいうえお\nか。"},
      // U+2000B takes two units: the break goes before the pair, never inside it.
      {"a character beyond U+FFFF moves whole", u"あ\U0002000B。", 3, u"あ\n\U0002000B。"},
      // Too narrow for any rule to help: it must still end.
      {"a width of one character ends", u"ab。", 1, u"a\nb。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Hyphenate(c.text, c.width), c.expected);
  }
}

TEST(TextExtensionTest, HyperlinkMarkupIsNotMeasuredAndComesBackUnchanged) {
  struct Case {
    std::u16string text;
    int width;
    std::u16string expected;
  } cases[] = {
      // Measured as "abcd。": the full stop would start line 2 and takes the "d" along.
      {u"ab<a href=\"x\">cd</a>。", 4, u"ab<a href=\"x\">c\nd</a>。"},
      {u"ab<a\u00A0href=\"x\">cd</a>。", 4, u"ab<a\u00A0href=\"x\">c\nd</a>。"},
      {u"<a href=\"u\">ab</a><a href=\"v\">cd</a>", 2, u"<a href=\"u\">ab</a><a href=\"v\">cd</a>"},
      // A break soon after a link, or right where it ends, leaves the link as it was.
      {u"<a href=\"x\">ab</a>cde。", 5, u"<a href=\"x\">ab</a>cd\ne。"},
      {u"<a href=\"x\">ab</a>c。", 3, u"<a href=\"x\">ab</a>\nc。"},
      // An empty link where the break goes moves with the text after it, in one piece.
      {u"ab<a href=\"x\"></a>c。", 3, u"ab\n<a href=\"x\"></a>c。"},
      // The second form found first, an earlier link of the first form still in the text.
      {u"<a href=\"u\">a</a>b<a\u00A0href=\"v\">c</a>de。", 5,
       u"<a href=\"u\">a</a>b<a\u00A0href=\"v\">c</a>d\ne。"},
      // No closing tag: laid out as it is, markup and all.
      {u"<a href=\"x\">abc", 20, u"<a href=\"x\">abc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hyphenate(c.text, c.width), c.expected);
  }
}

TEST(TextExtensionTest, EvacuationTakesOutWholeLinksAndRestoresThem) {
  std::u16string text = u"x<a href=\"u\">link</a>y<a href=\"v\">z</a>";
  const std::u16string original = text;
  auto stack = TextExtension::EvacuateHyperLinks(text);
  EXPECT_EQ(text, u"xlinkyz");
  EXPECT_EQ(stack.size(), 4u);
  TextExtension::RestoreHyperLinks(text, stack);
  EXPECT_EQ(text, original);
  EXPECT_TRUE(stack.empty());
}

class TextExtensionLabelTest : public ::testing::Test {
 protected:
  engine::RichTextLabel* MakeLabel(float width, float height) {
    engine::SceneObject* object = world.CreateObject("Label");
    object->AddComponent<engine::RectTransform>()->SetSizeDelta({width, height});
    engine::RichTextLabel* label = object->AddComponent<engine::RichTextLabel>();
    label->SetFontSize(20);  // estimate: 20 px per kana, 10 per Latin letter, lines 24 px
    return label;
  }
  engine::World world;
  engine::EstimatedGlyphMetrics metrics;
};

TEST_F(TextExtensionLabelTest, HyphenationBreaksWhereTheLabelWraps) {
  engine::RichTextLabel* label = MakeLabel(60, 24);  // three kana a line
  TextExtension::Hyphenation(*label, "あいう。", metrics);
  EXPECT_EQ(label->Text(), "あい\nう。");
  TextExtension::Hyphenation(*label, "", metrics);
  EXPECT_EQ(label->Text(), "あい\nう。");  // an empty text leaves the label as it was
}

// Colour tags are markup to the layout: a break goes before the tag, never inside it.
TEST_F(TextExtensionLabelTest, HyphenationNeverBreaksInsideATag) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"あいう<color=red>。</color>", "あい\nう<color=red>。</color>"},
      {"あいう<b><size=20>。</size></b>", "あい\nう<b><size=20>。</size></b>"},
  };
  engine::RichTextLabel* label = MakeLabel(60, 24);  // three kana a line
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextExtension::Hyphenation(*label, c.text, metrics);
    EXPECT_EQ(label->Text(), c.expected);
  }
}

TEST_F(TextExtensionLabelTest, EllipsisCutsWhatDoesNotFit) {
  struct Case {
    const char* value;
    const char* expected;
  } cases[] = {
      {"abcdefgh", "abcdefgh"},            // ten letters fit one line of 100 px
      {"abcdefghijklmnop", "abcdefg..."},  // ten fit: seven and the ellipsis
      {"", ""},
  };
  engine::RichTextLabel* label = MakeLabel(100, 24);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    TextExtension::SetTextWithEllipsis(*label, c.value, metrics);
    EXPECT_EQ(label->Text(), c.expected);
  }
  // Fewer than three characters fit: the ellipsis alone, no negative cut.
  engine::RichTextLabel* tiny = MakeLabel(20, 24);
  TextExtension::SetTextWithEllipsis(*tiny, "abcdef", metrics);
  EXPECT_EQ(tiny->Text(), "...");
  // A zero-width label fits nothing; the whole text would be drawn past its edges.
  engine::RichTextLabel* none = MakeLabel(0, 24);
  TextExtension::SetTextWithEllipsis(*none, "abc", metrics);
  EXPECT_EQ(none->Text(), "...");
  // The cut never splits a character beyond U+FFFF (two units each here).
  engine::RichTextLabel* narrow = MakeLabel(100, 24);
  TextExtension::SetTextWithEllipsis(
      *narrow, "\U0002000B\U0002000B\U0002000B\U0002000B\U0002000B\U0002000B", metrics);
  EXPECT_EQ(narrow->Text(), "\U0002000B\U0002000B\U0002000B...");
}

}  // namespace
