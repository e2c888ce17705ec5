/*
 * Pins the exact text of a generated C# enum declaration, line endings included, and the log
 * output that goes with it. Each case builds the declaration from a list of elements and compares
 * both the returned string and the single captured log line with the same expected text. The
 * simple variant is checked only for logging nothing.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "util/EnumCreator.h"

namespace {

using Element = EnumCreator::ElementData;

TEST(EnumCreatorTest, WritesTheDeclarationByteForByte) {
  engine::log::SetConsoleEnabled(false);
  struct Case {
    const char* name;
    std::vector<Element> elements;
    const char* summary;
    const char* nameSpace;
    // The line endings are mixed on purpose of the comparison: an element's summary line ends in
    // \r\n, all others in \n. A namespace wraps the declaration without indenting it further, and
    // an empty list still leaves a line holding one tab.
    const char* expected;
  } cases[] = {
      {"no summary, no namespace",
       {Element("None", 0), Element("Win", 1, "勝ち")},
       "",
       "",
       "\tpublic enum SEType\n\t{\n\t"
       "\t/// <summary>  </summary>\r\nNone = 0,\n"
       "\t/// <summary> 勝ち </summary>\r\nWin = 1,\n"
       "\n}"},
      {"an empty list", {}, "", "", "\tpublic enum SEType\n\t{\n\t\n}"},
      {"summary and namespace",
       {Element("Max", -1, "count")},
       "Sound keys",
       "Common.AudioManagment",
       "namespace Common.AudioManagment\n{\n"
       "\t/// <summary>\n\t/// Sound keys\n\t/// </summary>\n"
       "\tpublic enum SEType\n\t{\n\t"
       "\t/// <summary> count </summary>\r\nMax = -1,\n"
       "\n}\n}"},
      {"namespace only",
       {},
       "",
       "Debugs",
       "namespace Debugs\n{\n\tpublic enum SEType\n\t{\n\t\n}\n}"},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case, so the count of one line below covers this case alone.
    engine::LogCapture logs;
    // The output path shows up in neither the text nor the log line.
    const std::string text =
        EnumCreator::Create("SEType", c.elements, "Assets/Out.cs", c.summary, c.nameSpace);
    EXPECT_EQ(text, c.expected) << c.name;
    // The game's only use of it: one information line with the text.
    ASSERT_EQ(logs.Lines().size(), 1u) << c.name;
    EXPECT_EQ(logs.Lines()[0].level, engine::LogLevel::Info);
    EXPECT_EQ(logs.Lines()[0].text, c.expected) << c.name;
  }
}

TEST(EnumCreatorTest, TheSimpleVariantDoesNothingInTheGame) {
  engine::LogCapture logs;
  // The element type picks this variant; its result is ignored.
  EnumCreator::Create("E", {EnumCreator::ElementDataSimple("A", "x")}, "p", "s", "n", true, true);
  EXPECT_TRUE(logs.Lines().empty());
}

}  // namespace
