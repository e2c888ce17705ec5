/*
 * Checks the text tables at two levels: the shipped ones against each other, and small temporary
 * ones that force a particular fallback, warning or error. Tests with their own tables first write
 * them to a temporary folder and point the assets folder at it, then look texts up while a log
 * capture records what is reported. The language and the assets folder are process-wide, so the
 * fixture puts both back after each test. The locale test needs no tables and runs without the
 * fixture.
 */
#include "ui/Texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "support/TempFolder.h"

namespace {

using ui::Language;
using ui::Texts;

constexpr Language kLanguages[] = {Language::English, Language::Japanese};

// The "{0}" fields a text uses, so a translation cannot drop or add a value.
std::string Fields(const std::string& text) {
  // Joins the fields in the order they appear, so "{0} of {1}" gives "{0}{1}" and a translation
  // that swaps them compares as different. A field with a format, such as "{1:02}", does not match
  // the pattern and is left out.
  std::string out;
  static const std::regex field(R"(\{[0-9]*\})");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), field);
       it != std::sregex_iterator(); ++it)
    out += it->str();
  return out;
}

class TextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::SetConsoleEnabled(false);
    previous_ = engine::Resources::AssetsDir();
  }
  // Runs before dir_ is released, so the assets folder no longer points at the temporary one when
  // that goes.
  void TearDown() override {
    engine::Resources::SetAssetsDir(previous_);
    Texts::SetLanguage(Language::English);
  }
  // Assets holding only the two tables given.
  void UseTables(const char* en, const char* ja) {
    // A second call in one test builds the new folder before the old one is released; the assets
    // folder moves over only once both tables are written.
    dir_ = std::make_unique<TempFolder>();
    dir_->Write("Text/en.json", en);
    dir_->Write("Text/ja.json", ja);
    engine::Resources::SetAssetsDir(dir_->Path());
  }
  std::filesystem::path previous_;
  std::unique_ptr<TempFolder> dir_;
};

TEST_F(TextsTest, EveryShippedKeyIsInEveryLanguageWithTheSameFields) {
  Texts::SetLanguage(Language::English);
  const std::vector<std::string> english = Texts::Keys(Language::English);
  ASSERT_FALSE(english.empty());
  for (Language language : kLanguages) {
    // Comparing whole vectors also requires the same key order in both languages.
    EXPECT_EQ(Texts::Keys(language), english) << Texts::FileName(language);
    Texts::SetLanguage(language);
    // A key missing from the Japanese table still yields the English text, so the checks on the
    // text alone would pass. The empty log is what shows that no lookup fell back.
    engine::LogCapture log;
    for (const std::string& key : english) {
      const std::string& text = Texts::Get(key);
      EXPECT_FALSE(text.empty()) << Texts::FileName(language) << " " << key;
      Texts::SetLanguage(Language::English);
      // Held as its own string, because the language changes back before the comparison.
      const std::string englishFields = Fields(Texts::Get(key));
      Texts::SetLanguage(language);
      EXPECT_EQ(Fields(Texts::Get(key)), englishFields) << Texts::FileName(language) << " " << key;
    }
    EXPECT_EQ(log.Lines().size(), 0u) << Texts::FileName(language);
  }
}

TEST_F(TextsTest, AMissingKeyShowsTheEnglishTextAndSaysWhere) {
  UseTables(R"({"title": "Race", "only.en": "Tap"})", R"({"title": "レース"})");
  Texts::SetLanguage(Language::Japanese);
  engine::LogCapture log;
  EXPECT_EQ(Texts::Get("title"), "レース");
  EXPECT_EQ(Texts::Get("only.en"), "Tap");
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Text/ja.json: no text \"only.en\""), 1);
  // The repeated lookup must leave the total at the one warning already counted.
  Texts::Get("only.en");
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);  // once per key
  // Missing everywhere: the key, so the label is never blank.
  EXPECT_EQ(Texts::Get("nowhere"), "nowhere");
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Text/en.json: no text \"nowhere\""), 1);
}

// The three tables fail in different ways: valid JSON of the wrong kind, JSON cut off in the
// middle, and a proper object whose value is a number. In each case the English "Race" is shown.
TEST_F(TextsTest, BrokenTablesFallBackAndNameTheFile) {
  struct Case {
    const char* ja;
    const char* fault;
  } cases[] = {
      {"[1, 2]", "Texts Text/ja.json: not a JSON object"},
      {"{\"title\": ", "Texts Text/ja.json: not a JSON object"},
      {R"({"title": 3})", "Texts Text/ja.json: \"title\" is not a text"},
  };
  for (const Case& c : cases) {
    UseTables(R"({"title": "Race"})", c.ja);
    Texts::SetLanguage(Language::Japanese);
    engine::LogCapture log;
    EXPECT_EQ(Texts::Get("title"), "Race") << c.ja;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.fault)) << c.ja;
  }
}

TEST_F(TextsTest, FieldsAreFilledAndAMismatchShowsTheText) {
  UseTables(R"({"level": "Lv.{0}", "bad": "Lv.{1}"})", "{}");
  Texts::SetLanguage(Language::English);
  engine::LogCapture log;
  EXPECT_EQ(Texts::Format("level", 7), "Lv.7");
  // One argument fills only index 0, so "{1}" has no value and the text is shown unfilled.
  EXPECT_EQ(Texts::Format("bad", 7), "Lv.{1}");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"bad\""));
}

// The characters drawn ahead are those the texts show: once each, without fields or markup.
TEST_F(TextsTest, CharactersAreWhatTheTextsShow) {
  UseTables(R"({"a": "Lv.{0}", "b": "<b>{1:02}</b> {{x}} aa", "c": "\u30ec\u30fc\u30b9"})",
            R"({"a": "\u30ec\u30fc\u30b9 Lv.{0}"})");
  // "a" gives L, v and the dot. "b" loses its tags and its field, and the doubled braces count as
  // single ones, which adds the space, {, x, } and one a. "c" adds its three characters. The order
  // is that of first appearance.
  EXPECT_EQ(Texts::Characters(Language::English), "Lv. {x}a\u30ec\u30fc\u30b9");
  // Only the Japanese table counts here: the braces, x and a of the English "b" are absent
  // although that key would fall back to English.
  EXPECT_EQ(Texts::Characters(Language::Japanese), "\u30ec\u30fc\u30b9 Lv.");
}

// The first variable that is set and not empty decides: LC_ALL, then LC_MESSAGES, then LANG. Null
// stands for an unset variable, and "C" or nothing at all gives English.
TEST(TextsLanguageTest, OptionFirstThenTheLocaleInPosixOrder) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    Language expected;
  } cases[] = {
      {nullptr, nullptr, "ja_JP.UTF-8", Language::Japanese},
      {"en_US.UTF-8", nullptr, "ja_JP.UTF-8", Language::English},
      {"", "ja_JP", "en_GB", Language::Japanese},  // an empty variable does not count
      {nullptr, nullptr, "C", Language::English},
      {nullptr, nullptr, nullptr, Language::English},
      {"ja", nullptr, nullptr, Language::Japanese},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Texts::FromLocale(c.lcAll, c.lcMessages, c.lang), c.expected)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
        << (c.lang ? c.lang : "-");
  // Both options are tried, so at least one of them differs from whatever locale the machine
  // running the test has.
  EXPECT_EQ(Texts::Choose("ja"), Language::Japanese);
  EXPECT_EQ(Texts::Choose("en"), Language::English);
}

}  // namespace
