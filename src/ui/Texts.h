#pragma once
// The texts the player sees, one table per language in assets/Text/ (en.json, ja.json): a flat
// JSON object of key to text. The language comes from --lang or the system locale. A key the
// chosen table lacks shows the English text (with one warning naming the key and the file);
// one English lacks too shows the key itself, never an empty label.
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {
class RichTextLabel;
}

namespace ui {

enum class Language { English, Japanese };

class Texts {
 public:
  static Language Current();
  // Drops the loaded tables; the next Get reads the new language's.
  static void SetLanguage(Language language);
  // `option` ("en", "ja") when given, else the locale: LC_ALL, then LC_MESSAGES, then LANG,
  // the first that is set and not empty; Japanese when it starts with "ja".
  static Language Choose(std::string_view option);
  static Language FromLocale(const char* lcAll, const char* lcMessages, const char* lang);
  static const char* Code(Language language);
  // The table's resource path ("Text/ja") and its file name in the assets ("Text/ja.json").
  static std::string ResourcePath(Language language);
  static std::string FileName(Language language);

  static const std::string& Get(std::string_view key);
  // Get with fmt's "{0}" fields filled; a text whose fields do not fit the arguments is shown as
  // it stands (and logged).
  template <typename... Args>
  static std::string Format(std::string_view key, const Args&... args) {
    const std::string& text = Get(key);
    try {
      return fmt::format(fmt::runtime(text), args...);
    } catch (const fmt::format_error&) {
      FormatFault(key, text);
      return text;
    }
  }
  // The keys of a language's table, sorted (tests and the shipped-table check).
  static std::vector<std::string> Keys(Language language);
  // Every character the language's texts show, once each in first-use order (UTF-8), without
  // their "{0}" fields and markup: the glyphs worth drawing before the screens need them.
  static std::string Characters(Language language);

 private:
  static void FormatFault(std::string_view key, const std::string& text);
};

// Sets a text the player reads: in Japanese with line breaks that keep closing brackets, small
// kana and punctuation off a line's head; with `cutToFit` a text too long for the label's
// rectangle ends with "...". The label's glyphs come back after a glyph atlas rebuild.
void SetPlayerText(engine::RichTextLabel& label, std::string_view text, bool cutToFit = false);

}  // namespace ui
