/*
 * Builds new strings from UTF-8 texts: colour tags, case conversion, splitting, joining and
 * padding to a display width. Character work goes through engine::utf8::Next, which advances a
 * byte position by one character, so slices fall between characters. The width functions share a
 * cache of iconv converters, filled when a code page is first asked for and closed at exit;
 * padding first measures the text through that cache, then adds spaces. Case mapping shares one
 * UTF-8 locale, created on first use.
 */
#include "util/StringExtension.h"

#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <map>
#include <regex>

#include "engine/core/Log.h"
#include "engine/text/Utf8.h"

namespace {

// Case mapping beyond ASCII needs a UTF-8 locale; the process locale is left alone.
locale_t Utf8Locale() {
  // Created on the first call and kept for the run. newlocale gives a null locale on failure;
  // ToUpper and ToLower then return characters beyond ASCII unchanged.
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  return locale;
}

// ASCII is mapped by arithmetic, 'a' (0x61) - 32 = 'A' (0x41), without the locale. One character
// always gives one character, so a letter whose capital form is two letters does not expand.
char32_t ToUpper(char32_t cp) {
  if (cp < 0x80) return (cp >= 'a' && cp <= 'z') ? cp - 32 : cp;
  const locale_t l = Utf8Locale();
  return l ? static_cast<char32_t>(towupper_l(static_cast<wint_t>(cp), l)) : cp;
}

char32_t ToLower(char32_t cp) {
  if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
  const locale_t l = Utf8Locale();
  return l ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), l)) : cp;
}

// First character changed by `map`, the rest copied.
template <typename Map>
std::string MapFirst(std::string_view text, Map map) {
  if (text.empty()) return {};
  // Next moves pos past the first character, however many bytes it takes, so substr(pos) below is
  // exactly the rest.
  size_t pos = 0;
  const char32_t first = engine::utf8::Next(text, pos);
  std::string out;
  engine::utf8::Append(out, map(first));
  out.append(text.substr(pos));
  return out;
}

std::string LowerAll(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();)
    engine::utf8::Append(out, ToLower(engine::utf8::Next(text, pos)));
  return out;
}

bool IsWhiteSpace(char32_t cp) {
  switch (cp) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      // The run of typographic spaces. The zero-width space U+200B lies just outside it and does
      // not count.
      return cp >= 0x2000 && cp <= 0x200A;
  }
}

std::string IconvName(int codePage) {
  switch (codePage) {
    case 65001:
      return "UTF-8";
    case 1200:
      return "UTF-16LE";
    case 1201:
      return "UTF-16BE";
    case 12000:
      return "UTF-32LE";
    case 20127:
      return "ASCII";
    case 20932:
    case 51932:
      return "EUC-JP";
    case 50220:
      return "ISO-2022-JP";
    case 54936:
      return "GB18030";
    case 51949:
      return "EUC-KR";
    default:
      // 28595 - 28590 = 5 gives "ISO-8859-5". Numbers without a case become names such as "CP932";
      // whether such a name exists is only found out by iconv_open.
      if (codePage >= 28591 && codePage <= 28599)
        return fmt::format("ISO-8859-{}", codePage - 28590);
      return fmt::format("CP{}", codePage);
  }
}

// One converter per code page for the run; null when the code page is unknown here. They are
// closed at exit like any other handle.
struct Converters {
  std::map<int, iconv_t> byCodePage;
  Converters() = default;
  // A copy would close the same descriptors a second time.
  Converters(const Converters&) = delete;
  Converters& operator=(const Converters&) = delete;
  ~Converters() {
    for (const auto& entry : byCodePage)
      if (entry.second) iconv_close(entry.second);
  }
};

// A failed lookup is cached as null like a success, so a code page is opened, and its warning
// logged, at most once. Callers must expect null.
iconv_t Converter(int codePage) {
  static Converters all;
  std::map<int, iconv_t>& converters = all.byCodePage;
  auto it = converters.find(codePage);
  if (it != converters.end()) return it->second;
  iconv_t cd = iconv_open(IconvName(codePage).c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    engine::log::Warning("Text: code page {0} is not known; only ASCII counts as one byte",
                         codePage);
    cd = nullptr;
  }
  converters.emplace(codePage, cd);
  return cd;
}

// Converts the one character and counts the bytes that come out. In code page 932 the half-width
// katakana U+FF71 gives one byte and the hiragana U+3042 gives two. A character for which iconv
// reports failure is not single byte, so it ends up two columns wide.
bool IsSingleByte(iconv_t cd, char32_t cp) {
  if (!cd) return cp < 0x80;
  std::string in;
  engine::utf8::Append(in, cp);
  char outBuf[16];
  char* inPtr = in.data();
  size_t inLeft = in.size();
  char* outPtr = outBuf;
  size_t outLeft = sizeof outBuf;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // drop any shift state of a stateful page
  const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  // A shift sequence that resets the state belongs to this character too.
  if (r != static_cast<size_t>(-1)) iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
  return r != static_cast<size_t>(-1) && inLeft == 0 && sizeof outBuf - outLeft == 1;
}

// An empty text stays empty whatever the width. Otherwise the missing columns are filled with
// spaces of one column each: a text of width 3 padded to 5 gets two. A zero or negative difference
// returns the text uncut.
std::string Pad(std::string_view self, int byteCount, int codePage, bool left) {
  if (self.empty()) return {};
  const int pad = byteCount - StringExtension::DisplayWidthInBytes(self, codePage);
  if (pad <= 0) return std::string(self);
  std::string out;
  out.reserve(self.size() + static_cast<size_t>(pad));
  if (!left) out.append(self);
  out.append(static_cast<size_t>(pad), ' ');
  if (left) out.append(self);
  return out;
}

template <typename Texts>
std::string Join(std::string_view separator, const Texts& texts) {
  std::string out;
  // A flag rather than a test for empty output, so that an empty first text still gets its
  // separator: "" and "a" joined with "," give ",a".
  bool first = true;
  for (const auto& t : texts) {
    if (!first) out.append(separator);
    out.append(t);
    first = false;
  }
  return out;
}

}  // namespace

std::string StringExtension::Coloring(std::string_view self, std::string_view color) {
  return fmt::format("<color={0}>{1}</color>", color, self);
}

// Only the first character of the whole text changes: "hello world" becomes "Hello world".
std::string StringExtension::ToTitleCase(std::string_view self) {
  return MapFirst(self, ToUpper);
}

std::string StringExtension::SnakeToPascalCase(std::string_view self) {
  std::string out;
  size_t start = 0;
  // The bound is inclusive because a trailing "_" leaves start equal to the size; that last part
  // is empty and adds nothing. When no "_" is left, end is the size, and start = end + 1 ends the
  // loop.
  while (start <= self.size()) {
    size_t end = self.find('_', start);
    if (end == std::string_view::npos) end = self.size();
    const std::string_view part = self.substr(start, end - start);
    if (!part.empty()) {
      size_t pos = 0;
      engine::utf8::Append(out, ToUpper(engine::utf8::Next(part, pos)));
      // The rest of a part is lowered, so "STAGE_dATA" gives "StageData".
      out.append(LowerAll(part.substr(pos)));
    }
    start = end + 1;
  }
  return out;
}

std::string StringExtension::PascalToSnakeCase(std::string_view self) {
  // Two passes, because a match consumes the capital that the next one would need ("ABC").
  static const std::regex boundary("([^_])([A-Z])");
  std::string text(self);
  // "ABC" becomes "A_BC" in the first pass and "A_B_C" in the second. A capital after "_" does not
  // match, so "Player_Data" gets no second underscore. Lowering has to come last, since the
  // pattern finds its boundaries by the capitals, and those are ASCII only.
  for (int pass = 0; pass < 2; ++pass) text = std::regex_replace(text, boundary, "$1_$2");
  return LowerAll(text);
}

std::vector<std::string> StringExtension::SubstringAtCount(std::string_view self, int charCount) {
  std::vector<std::string> pieces;
  if (self.empty()) return pieces;
  if (charCount < 1) {
    pieces.emplace_back(self);
    return pieces;
  }
  size_t pos = 0, pieceStart = 0;
  int units = 0;
  // pos and pieceStart are byte offsets, while units counts 16-bit units. With a count of 2, "a"
  // followed by a character beyond U+FFFF makes 1 + 2 = 3 units, and the piece closes after both.
  while (pos < self.size()) {
    const char32_t cp = engine::utf8::Next(self, pos);
    units += cp > 0xFFFF ? 2 : 1;
    if (units >= charCount) {
      pieces.emplace_back(self.substr(pieceStart, pos - pieceStart));
      pieceStart = pos;
      units = 0;
    }
  }
  // Skipped when the last piece ended exactly at the end of the text, so no empty piece is added.
  if (pieceStart < self.size()) pieces.emplace_back(self.substr(pieceStart));
  return pieces;
}

bool StringExtension::IsNullOrWhiteSpace(std::string_view self) {
  // An empty text never enters the loop and counts as white space.
  for (size_t pos = 0; pos < self.size();)
    if (!IsWhiteSpace(engine::utf8::Next(self, pos))) return false;
  return true;
}

std::string StringExtension::Append(std::string_view self, std::string_view str) {
  std::string out(self);
  out.append(str);
  return out;
}

std::string StringExtension::Append(std::string_view self, int64_t integer) {
  return fmt::format("{}{}", self, integer);
}

std::string StringExtension::Concat(std::initializer_list<std::string_view> texts) {
  return Join("", texts);
}
std::string StringExtension::Concat(const std::vector<std::string>& texts) {
  return Join("", texts);
}

std::string StringExtension::Combine(std::string_view separator,
                                     std::initializer_list<std::string_view> texts) {
  return Join(separator, texts);
}
std::string StringExtension::Combine(std::string_view separator,
                                     const std::vector<std::string>& texts) {
  return Join(separator, texts);
}

std::string StringExtension::ToUpperNum(std::string_view self) {
  std::string out;
  out.reserve(self.size());
  // Going byte by byte is enough: in UTF-8 the bytes of a longer character are all 0x80 or above
  // and cannot be taken for a digit. '5' becomes 0xFF10 + 5 = U+FF15, three bytes instead of one.
  for (char c : self) {
    if (c >= '0' && c <= '9')
      engine::utf8::Append(out, static_cast<char32_t>(0xFF10 + (c - '0')));
    else
      out.push_back(c);
  }
  return out;
}

int StringExtension::DisplayWidthInBytes(std::string_view self, int encodingCodePage) {
  const iconv_t cd = Converter(encodingCodePage);
  int width = 0;
  for (size_t pos = 0; pos < self.size();)
    width += IsSingleByte(cd, engine::utf8::Next(self, pos)) ? 1 : 2;
  return width;
}

std::string StringExtension::PadLeftInBytes(std::string_view self, int byteCount,
                                            int encodingCodePage) {
  return Pad(self, byteCount, encodingCodePage, true);
}

std::string StringExtension::PadRightInBytes(std::string_view self, int byteCount,
                                             int encodingCodePage) {
  return Pad(self, byteCount, encodingCodePage, false);
}

// Without the separator the whole text comes back; a text that starts with it gives an empty
// string. "a/b/c" split at "/" gives "a".
std::string StringExtension::SplitFirst(std::string_view self, char32_t separator) {
  const std::string sep = engine::utf8::FromCodePoint(separator);
  const size_t at = self.find(sep);
  return std::string(at == std::string_view::npos ? self : self.substr(0, at));
}

std::string StringExtension::SplitLast(std::string_view self, char32_t separator) {
  const std::string sep = engine::utf8::FromCodePoint(separator);
  const size_t at = self.rfind(sep);
  // The separator may take several bytes, so its full length is skipped. "a/b/c" gives "c", and a
  // text ending in the separator gives an empty string.
  return std::string(at == std::string_view::npos ? self : self.substr(at + sep.size()));
}
