/*
 * Turns UTF-8 text into line records and positioned glyphs in three passes over buffers held by
 * the object. Decode fills units_ with one entry per code point, BreakLines cuts units_ into
 * spans_, and Place measures the spans, drops those that do not fit and emits lines_ and glyphs_.
 * Each pass reads what the one before it left, so Populate has to run them in this order. Tag
 * characters stay in units_ with a flag that the later passes skip, which keeps character and byte
 * indices aligned with the input.
 */
#include "engine/text/TextGenerator.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/text/Utf8.h"

namespace engine {
namespace {

// U+3000, the ideographic space, also lies in the IsWrapAnywhere range, but BreakLines tests for
// spaces first, so it hangs at a line end like an ASCII space.
bool IsSpace(char32_t cp) {
  return cp == ' ' || cp == '\t' || cp == 0x3000;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// Strips one matching pair of quotes; a lone or mismatched quote stays and makes the value fail to
// parse later.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Leaves out untouched when it returns false. Hex digits may be in either case, but colour names
// match only in lower case.
bool ParseTextColor(std::string_view value, ColorF& out) {
  value = Unquote(value);
  if (!value.empty() && value[0] == '#') {
    const std::string_view hex = value.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    float ch[4] = {1, 1, 1, 1};
    // The length is 6 or 8 here, so hex[i + 1] exists. Six digits leave alpha at 1: "#FF8000"
    // gives 1, 128/255, 0, 1.
    for (size_t i = 0; i < hex.size(); i += 2) {
      const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
      if (hi < 0 || lo < 0) return false;
      ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
  }
  struct Named {
    std::string_view name;
    uint32_t rgb;
  };
  static constexpr Named kNames[] = {
      {"red", 0xFF0000},     {"green", 0x008000},    {"blue", 0x0000FF},     {"yellow", 0xFFFF00},
      {"orange", 0xFFA500},  {"magenta", 0xFF00FF},  {"cyan", 0x00FFFF},     {"lime", 0x00FF00},
      {"white", 0xFFFFFF},   {"black", 0x000000},    {"grey", 0x808080},     {"gray", 0x808080},
      {"aqua", 0x00FFFF},    {"brown", 0xA52A2A},    {"navy", 0x000080},     {"purple", 0x800080},
      {"silver", 0xC0C0C0},  {"teal", 0x008080},     {"maroon", 0x800000},   {"olive", 0x808000},
      {"fuchsia", 0xFF00FF}, {"darkblue", 0x0000A0}, {"lightblue", 0xADD8E6}};
  for (const Named& n : kNames) {
    if (n.name == value) {
      out = {((n.rgb >> 16) & 0xFF) / 255.0f, ((n.rgb >> 8) & 0xFF) / 255.0f,
             (n.rgb & 0xFF) / 255.0f, 1.0f};
      return true;
    }
  }
  return false;
}

bool TextGenerator::IsWrapAnywhere(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) ||  // CJK radicals, punctuation, kana, ideographs
         (cp >= 0xAC00 && cp <= 0xD7AF) ||  // Hangul syllables
         (cp >= 0xF900 && cp <= 0xFAFF) ||  // compatibility ideographs
         (cp >= 0xFE30 && cp <= 0xFE4F) ||  // compatibility forms
         (cp >= 0xFF00 && cp <= 0xFFEF) ||  // full- and half-width forms
         (cp >= 0x20000 && cp <= 0x3FFFF);  // supplementary ideographs
}

void TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings,
                             const IGlyphMetrics& metrics) {
  Decode(text, settings, metrics);
  BreakLines(settings);
  Place(settings, metrics);
}

void TextGenerator::Decode(std::string_view text, const TextGenerationSettings& settings,
                           const IGlyphMetrics& metrics) {
  units_.clear();
  // The bottom entry of each stack is the label's own style. The closing tags never pop it, so
  // back() is valid and a surplus closing tag is swallowed without effect.
  colorStack_.assign(1, settings.color);
  sizeStack_.assign(1, settings.fontSize);
  int charIdx = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = pos;
    const char32_t cp = utf8::Next(text, pos);
    if (settings.richText && cp == '<') {
      const size_t close = text.find('>', pos);
      // A '<' with no '>' after it is laid out as an ordinary character.
      if (close != std::string_view::npos) {
        const std::string_view body = text.substr(pos, close - pos);
        bool known = true;
        if (StartsWith(body, "color=")) {
          ColorF c;
          known = ParseTextColor(body.substr(6), c);
          if (known) colorStack_.push_back(c);
        } else if (body == "/color") {
          if (colorStack_.size() > 1) colorStack_.pop_back();
        } else if (StartsWith(body, "size=")) {
          const std::string_view v = Unquote(body.substr(5));
          float size = 0;
          const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
          // "inf" parses too, and would put every later glyph out at infinity.
          known =
              ec == std::errc() && end == v.data() + v.size() && size > 0 && std::isfinite(size);
          if (known) sizeStack_.push_back(size);
        } else if (body == "/size") {
          if (sizeStack_.size() > 1) sizeStack_.pop_back();
        } else if (body != "b" && body != "/b" && body != "i" && body != "/i") {
          // For an unknown tag only the '<' becomes a unit below; the loop then goes on from the
          // next character, so the whole tag shows up as text.
          known = false;
        }
        if (known) {
          // Every code point of the tag stays a unit so that indices keep counting it.
          size_t p = start;
          while (p <= close) {
            const size_t at = p;
            const char32_t tc = utf8::Next(text, p);
            units_.push_back({tc, charIdx, static_cast<int>(at), 0, 0, {}, true});
            // Code points above U+FFFF take a surrogate pair in UTF-16, so U+1F600 advances the
            // index by 2.
            charIdx += tc > 0xFFFF ? 2 : 1;
          }
          pos = close + 1;
          continue;
        }
      }
    }
    const float size = sizeStack_.back();
    const float advance = cp == '\n' ? 0.0f : metrics.Advance(cp, size);
    units_.push_back(
        {cp, charIdx, static_cast<int>(start), advance, size, colorStack_.back(), false});
    charIdx += cp > 0xFFFF ? 2 : 1;
  }
  characterCount_ = charIdx;
  textBytes_ = static_cast<int>(text.size());
}

// Greedy wrapping: pen is the width used so far and lastBreak the latest unit at which a new line
// could start. With a width of 50 and advances of 10, "ab cdef" overflows at 'e' (60), breaks at
// unit 3, and the second line resumes with "cd" already measured as 20.
void TextGenerator::BreakLines(const TextGenerationSettings& settings) {
  spans_.clear();
  const int n = static_cast<int>(units_.size());
  const bool wrap = settings.wrap && settings.extents.x > 0;
  // The small tolerance keeps rounding in the summed advances from wrapping a line that fits
  // exactly.
  const float width = settings.extents.x + 0.001f;
  int start = 0;
  int lastBreak = -1;
  int prevVisible = -1;
  float pen = 0;
  for (int i = 0; i < n; ++i) {
    const Unit& u = units_[i];
    if (u.tag) continue;
    if (u.cp == '\n') {
      spans_.push_back({start, i});
      start = i + 1;
      pen = 0;
      lastBreak = prevVisible = -1;
      continue;
    }
    const bool space = IsSpace(u.cp);
    // A line may start after a space, or between two characters when either one is wrap-anywhere.
    // Without a previous visible unit there is no break, so a single glyph wider than the
    // rectangle still gets a line instead of leaving an empty one before it.
    if (!space && prevVisible >= 0) {
      const char32_t prev = units_[prevVisible].cp;
      if (IsSpace(prev))
        lastBreak = prevVisible + 1;
      else if (IsWrapAnywhere(prev) || IsWrapAnywhere(u.cp))
        lastBreak = i;
    }
    // Spaces may hang past the edge; anything else that overflows starts a new line.
    if (wrap && !space && prevVisible >= 0 && pen + u.advance > width) {
      // With no break opportunity on this line, the word is cut right before the overflowing
      // character.
      const int newStart = lastBreak > start ? lastBreak : i;
      spans_.push_back({start, newStart});
      start = newStart;
      pen = 0;
      prevVisible = -1;
      // Units from the break up to i move to the new line, so their advances are summed again.
      for (int k = newStart; k < i; ++k) {
        if (units_[k].tag) continue;
        pen += units_[k].advance;
        prevVisible = k;
      }
      // The old break is now the start of this line, and as it was the latest one, the units
      // carried over contain no other.
      lastBreak = -1;
    }
    pen += u.advance;
    prevVisible = i;
  }
  // Added unconditionally, so empty text yields one empty line and a final line feed yields a
  // blank last line.
  spans_.push_back({start, n});
}

// Works in two loops because the vertical anchor needs the total height of the kept lines before
// any glyph can be placed. Lines are dropped only from the end, so lines_[i] still belongs to
// spans_[i].
void TextGenerator::Place(const TextGenerationSettings& settings, const IGlyphMetrics& metrics) {
  lines_.clear();
  glyphs_.clear();
  const int n = static_cast<int>(units_.size());
  const bool truncate = !settings.verticalOverflow && settings.extents.y > 0;
  characterCountVisible_ = characterCount_;

  float total = 0;
  float widest = 0;
  for (const LineSpan& span : spans_) {
    float size = 0;
    float width = 0, trailing = 0;
    for (int k = span.begin; k < span.end; ++k) {
      const Unit& u = units_[k];
      if (u.tag) continue;
      size = std::max(size, u.size);
      width += u.advance;
      // Sums the current run of spaces and resets at any other character, so only spaces at the
      // line's end are left out of its width.
      trailing = IsSpace(u.cp) ? trailing + u.advance : 0;
    }
    // Blank lines and lines holding nothing but tags take their height from the base font size.
    if (size <= 0) size = settings.fontSize;
    const float height = metrics.LineHeight(size) * settings.lineSpacing;
    // A span can begin at n, for empty text or after a final line feed; such a line starts at the
    // end of the text.
    const int startChar = span.begin < n ? units_[span.begin].charIdx : characterCount_;
    // With a height of 100 and lines of 40, the third would reach 120, so two are kept and total
    // stays 80. Even the first line can be dropped.
    if (truncate && total + height > settings.extents.y + 0.001f) {
      characterCountVisible_ = startChar;
      break;
    }
    TextLineInfo line;
    line.startCharIdx = startChar;
    line.startByte = span.begin < n ? units_[span.begin].byteIdx : textBytes_;
    line.width = width - trailing;
    line.height = height;
    line.topY = -total;  // shifted by the vertical anchor below
    lines_.push_back(line);
    total += height;
    widest = std::max(widest, line.width);
  }
  preferredSize_ = {widest, total};

  float top = 0;
  // top is the upper edge of the text block, measured up from the rectangle's bottom. Middle with
  // a height of 100 and a total of 40 gives 70, leaving 30 above and below.
  switch (settings.anchorY) {
    case TextAnchorY::Top:
      top = settings.extents.y;
      break;
    case TextAnchorY::Middle:
      top = (settings.extents.y + total) * 0.5f;
      break;
    case TextAnchorY::Bottom:
      top = total;
      break;
  }
  for (size_t li = 0; li < lines_.size(); ++li) {
    TextLineInfo& line = lines_[li];
    line.topY += top;
    float x = 0;
    if (settings.anchorX == TextAnchorX::Center)
      x = (settings.extents.x - line.width) * 0.5f;
    else if (settings.anchorX == TextAnchorX::Right)
      x = settings.extents.x - line.width;
    const LineSpan& span = spans_[li];
    // Mixed sizes on a line share one baseline, set by the largest ascent.
    float ascent = 0;
    for (int k = span.begin; k < span.end; ++k)
      if (!units_[k].tag) ascent = std::max(ascent, metrics.Ascent(units_[k].size));
    if (ascent <= 0) ascent = metrics.Ascent(settings.fontSize);
    const float baseline = line.topY - ascent * settings.lineSpacing;
    for (int k = span.begin; k < span.end; ++k) {
      const Unit& u = units_[k];
      if (u.tag) continue;
      glyphs_.push_back({u.cp,
                         u.charIdx,
                         u.byteIdx,
                         static_cast<int>(li),
                         {x, baseline},
                         u.size,
                         u.advance,
                         u.color});
      x += u.advance;
    }
  }
}

}  // namespace engine
