#include <gtest/gtest.h>

#include "engine/text/AtlasLabels.h"

namespace {

TEST(StripTextTagsTest, ShortestTagsOnOneLine) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"<color=red>Lv</color>.3", "Lv.3"},
      {"a<>b>c", "ac"},          // the tag needs one character, which may be '>'
      {"a<>", "a<>"},            // nothing after it: no tag
      {"x < y", "x < y"},        // an open bracket alone stays
      {"a<b\nc>d", "a<b\nc>d"},  // a tag never spans lines
      {"<b><i>x</i></b>", "x"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::StripTextTags(c.text), c.expected) << c.text;
}

}  // namespace
