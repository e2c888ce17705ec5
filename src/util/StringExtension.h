#pragma once
// String helpers for screens and records. Every operation returns a new string. Texts are UTF-8;
// lengths and counts are in 16-bit units (characters beyond U+FFFF count two), the index space
// the game's text rules use, but no operation cuts a character in half.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

struct StringExtension {
  static std::string Coloring(std::string_view self, std::string_view color);
  static std::string Red(std::string_view self) { return Coloring(self, "red"); }
  static std::string Green(std::string_view self) { return Coloring(self, "green"); }
  static std::string Blue(std::string_view self) { return Coloring(self, "blue"); }
  static std::string Yellow(std::string_view self) { return Coloring(self, "yellow"); }
  static std::string Orange(std::string_view self) { return Coloring(self, "orange"); }
  static std::string Magenta(std::string_view self) { return Coloring(self, "magenta"); }
  static std::string Cyan(std::string_view self) { return Coloring(self, "cyan"); }
  static std::string Lime(std::string_view self) { return Coloring(self, "lime"); }

  static std::string ToTitleCase(std::string_view self);
  // "stage_data" -> "StageData"; empty parts (doubled or outer "_") add nothing.
  static std::string SnakeToPascalCase(std::string_view self);
  // "PlayerData" -> "player_data", "ABCData" -> "a_b_c_data".
  static std::string PascalToSnakeCase(std::string_view self);
  // Pieces of charCount units, the last one shorter; a count below 1 gives the whole text as one
  // piece. A piece that would end inside a surrogate pair takes the whole character.
  static std::vector<std::string> SubstringAtCount(std::string_view self, int charCount);

  static bool IsNullOrEmpty(std::string_view self) { return self.empty(); }
  // Unicode white space counts, the ideographic space included.
  static bool IsNullOrWhiteSpace(std::string_view self);

  static std::string Append(std::string_view self, std::string_view str);
  static std::string Append(std::string_view self, int64_t integer);
  template <typename T>
  static std::string Append(std::string_view self, const T& obj) {
    return fmt::format("{}{}", self, obj);
  }
  static std::string Concat(std::initializer_list<std::string_view> texts);
  static std::string Concat(const std::vector<std::string>& texts);
  static std::string Combine(std::string_view separator,
                             std::initializer_list<std::string_view> texts);
  static std::string Combine(std::string_view separator, const std::vector<std::string>& texts);

  // ASCII digits to their full-width forms (U+FF10..U+FF19).
  static std::string ToUpperNum(std::string_view self);

  // Pads with spaces to a display width of byteCount, where a character that takes one byte in
  // the code page counts 1 and any other 2. A text already that wide or wider is unchanged.
  // An unknown code page logs a warning once and counts only ASCII as one byte.
  static std::string PadLeftInBytes(std::string_view self, int byteCount, int encodingCodePage);
  static std::string PadRightInBytes(std::string_view self, int byteCount, int encodingCodePage);
  static int DisplayWidthInBytes(std::string_view self, int encodingCodePage);

  static std::string SplitFirst(std::string_view self, char32_t separator);
  static std::string SplitLast(std::string_view self, char32_t separator);
};
