/*
 * Converts between UTF-8 and code points. Next does all the decoding, and Utf16Length and ToUtf32
 * simply loop over it; since it moves pos by at least one byte on every call, those loops end on
 * malformed input too.
 */
#include "engine/text/Utf8.h"

namespace engine::utf8 {

char32_t Next(std::string_view text, size_t& pos) {
  const auto b0 = static_cast<unsigned char>(text[pos]);
  int extra = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    ++pos;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    ++pos;
    return 0xFFFD;
  }
  // The sequence is cut off by the end of the text. Only the lead byte is consumed, so decoding
  // resumes at the byte after it.
  if (pos + extra >= text.size()) {
    ++pos;
    return 0xFFFD;
  }
  for (int i = 1; i <= extra; ++i) {
    const auto b = static_cast<unsigned char>(text[pos + i]);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  pos += extra + 1;
  // Overlong forms and surrogates are not characters.
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  // kMin is the smallest value that needs this many extra bytes: C0 80 decodes to 0, below 0x80,
  // and is rejected. pos is already past the whole sequence.
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

// Uses the shortest form for the value; U+3042 becomes E3 81 82.
void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string FromCodePoint(char32_t cp) {
  std::string s;
  Append(s, cp);
  return s;
}

int Utf16Length(std::string_view text) {
  int n = 0;
  for (size_t pos = 0; pos < text.size();) n += Next(text, pos) > 0xFFFF ? 2 : 1;
  return n;
}

std::u32string ToUtf32(std::string_view text) {
  std::u32string out;
  for (size_t pos = 0; pos < text.size();) out += Next(text, pos);
  return out;
}

}  // namespace engine::utf8
