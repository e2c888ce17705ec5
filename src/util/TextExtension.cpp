#include "util/TextExtension.h"

#include <algorithm>

#include "engine/text/EstimatedGlyphMetrics.h"
#include "engine/text/RichTextLabel.h"
#include "engine/text/SdfTextGeometryProvider.h"
#include "engine/text/TextGenerator.h"
#include "engine/text/Utf8.h"

// Looked up one 16-bit unit at a time, so an entry must be a single unit; the order does not
// matter.
const std::u16string TextExtension::LINE_HEAD_WARPS =
    u",)]\uFF5D\u3001\u3015\u3009\u300B\u300D\u300F\u3011\u3019\u3017\u301F\u2019\u201D\uFF60"
    u"\u309D\u309E\u30FC\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6"
    u"\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E\u3095\u3096"
    u"\u31F0\u31F1\u31F2\u31F3\u31F4\u31F5\u31F6\u31F7\u31F8\u31F9\u31F7\u309A"
    u"\u31FA\u31FB\u31FC\u31FD\u31FE\u31FF\u3005\u303B\u2010\u30A0\u2013\u301C\uFF5E"
    u"?!\u203C\u2047\u2048\u2049\uFF1F\uFF01\u30FB:;/\u3002.";
// Characters whose runs are kept together. Only repeats of the same character form a run; a dash
// next to a leader does not.
const std::u16string TextExtension::SEPARATION_WARPS = u"\u2014\u2026\u2025\u3033\u3034\u3035";
// The two differ in the space after "<a": no-break in the first, ordinary in the second.
const std::u16string TextExtension::HYPER_LINK_STARTS[2] = {u"<a\u00A0href=\"", u"<a href=\""};
const std::u16string TextExtension::HYPER_LINK_URL_END = u"\">";
const std::u16string TextExtension::HYPER_LINK_END = u"</a>";

namespace {

constexpr char16_t kNewLine = u'\n';

bool In(const std::u16string& table, char16_t c) {
  return table.find(c) != std::u16string::npos;
}

bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

std::u16string ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    const char32_t cp = engine::utf8::Next(text, pos);
    if (cp > 0xFFFF) {
      // Splits the value above 0x10000 into two halves of ten bits. U+1F600 leaves 0xF600, whose
      // high part 0x3D gives 0xD83D and low part 0x200 gives 0xDE00.
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string ToUtf8(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      // Half a pair on its own has no UTF-8 form, so it becomes the replacement character.
      cp = 0xFFFD;
    }
    engine::utf8::Append(out, cp);
  }
  return out;
}

// Start of the run of characters equal to t[end] that ends at end.
int RunStart(const std::u16string& t, int end) {
  int r = end;
  while (r > 0 && t[r - 1] == t[end]) --r;
  return r;
}

// A break that lands right after a line feed would only add an empty line: the text it moves
// already starts a line, and inserting again would never end.
bool InsertBreak(std::u16string& t, int p, std::vector<TextExtension::EvalationData>& stack) {
  if (p < 1 || t[p - 1] == kNewLine) return false;
  t.insert(t.begin() + p, kNewLine);
  // A link that ends where the break goes keeps its closing tag on its own line. The pieces are
  // in text order, so once one at p moves, every later one at p moves with it.
  bool movedAtP = false;
  for (auto& piece : stack) {
    if (piece.m_startIdx < p) continue;
    if (piece.m_startIdx == p) {
      if (!movedAtP && piece.m_text == TextExtension::HYPER_LINK_END) continue;
      movedAtP = true;
    }
    piece.m_startIdx += 1;
  }
  return true;
}

bool StartsWith(std::u16string_view s, std::u16string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// The tags the label's layout reads as markup rather than text.
bool IsTagBody(std::u16string_view body) {
  return StartsWith(body, u"color=") || StartsWith(body, u"size=") || body == u"/color" ||
         body == u"/size" || body == u"b" || body == u"/b" || body == u"i" || body == u"/i";
}

// Start of the tag whose ">" is at end, or -1 when t[end] does not close one.
int TagStartEndingAt(const std::u16string& t, int end) {
  if (t[end] != u'>') return -1;
  const size_t open = t.rfind(u'<', static_cast<size_t>(end));
  if (open == std::u16string::npos) return -1;
  const std::u16string_view body(t.data() + open + 1, static_cast<size_t>(end) - open - 1);
  return IsTagBody(body) ? static_cast<int>(open) : -1;
}

// First index at or after s that is not inside a tag: a line may begin with markup.
int SkipTags(const std::u16string& t, int s) {
  while (s < static_cast<int>(t.size()) && t[s] == u'<') {
    const size_t close = t.find(u'>', static_cast<size_t>(s));
    if (close == std::u16string::npos) break;
    const std::u16string_view body(t.data() + s + 1, close - static_cast<size_t>(s) - 1);
    if (!IsTagBody(body)) break;
    s = static_cast<int>(close) + 1;
  }
  return s;
}

}  // namespace

std::vector<TextExtension::EvalationData> TextExtension::EvacuateHyperLinks(std::u16string& text) {
  // Each piece is first noted by where it stood in the original text; its place to go back is
  // then counted in the stripped text, the one the breaks are inserted into.
  struct Cut {
    size_t origin;
    std::u16string piece;
  };
  std::vector<Cut> cuts;
  std::vector<size_t> origin(text.size());
  for (size_t i = 0; i < origin.size(); ++i) origin[i] = i;
  const auto cut = [&](size_t at, size_t length) {
    cuts.push_back({origin[at], text.substr(at, length)});
    text.erase(at, length);
    origin.erase(origin.begin() + static_cast<std::ptrdiff_t>(at),
                 origin.begin() + static_cast<std::ptrdiff_t>(at + length));
  };
  for (;;) {
    size_t open = text.find(HYPER_LINK_STARTS[0]);
    if (open == std::u16string::npos) open = text.find(HYPER_LINK_STARTS[1]);
    if (open == std::u16string::npos) break;
    const size_t urlEnd = text.find(HYPER_LINK_URL_END, open);
    if (urlEnd == std::u16string::npos) break;
    const size_t close = text.find(HYPER_LINK_END, urlEnd);
    if (close == std::u16string::npos) break;
    cut(close, HYPER_LINK_END.size());
    cut(open, urlEnd + HYPER_LINK_URL_END.size() - open);
  }
  // In text order, so the last piece is put back first and no insertion moves one still waiting.
  std::sort(cuts.begin(), cuts.end(),
            [](const Cut& a, const Cut& b) { return a.origin < b.origin; });
  std::vector<EvalationData> stack;
  stack.reserve(cuts.size());
  for (Cut& c : cuts) {
    const auto kept = std::lower_bound(origin.begin(), origin.end(), c.origin) - origin.begin();
    stack.push_back({static_cast<int>(kept), std::move(c.piece)});
  }
  return stack;
}

void TextExtension::RestoreHyperLinks(std::u16string& text, std::vector<EvalationData>& stack) {
  while (!stack.empty()) {
    const EvalationData& piece = stack.back();
    // Breaks shift the pieces by where they were measured; never past the end of the text.
    const size_t at = std::min(static_cast<size_t>(std::max(piece.m_startIdx, 0)), text.size());
    text.insert(at, piece.m_text);
    stack.pop_back();
  }
}

bool TextExtension::ApplyLineHeadRule(std::u16string& t, int s, std::vector<EvalationData>& stack) {
  if (s < 1) return false;
  s = SkipTags(t, s);
  if (s >= static_cast<int>(t.size()) || !In(LINE_HEAD_WARPS, t[s])) return false;
  // Tags are passed over whole, so the break never lands inside one.
  int i = s - 1;
  while (i >= 1) {
    if (const int tag = TagStartEndingAt(t, i); tag >= 0)
      i = tag - 1;
    else if (In(LINE_HEAD_WARPS, t[i]))
      --i;
    else
      break;
  }
  if (i < 1) return false;
  // The forbidden run already follows a line feed: nothing to take along.
  if (t[i] == kNewLine) return false;
  int p = i;
  if (In(SEPARATION_WARPS, t[i]) && t[i] == t[i - 1]) {
    const int r = RunStart(t, i);
    if (r >= 2) p = r;
  }
  // Never between the halves of a character beyond U+FFFF.
  if (IsLowSurrogate(t[p])) --p;
  return InsertBreak(t, p, stack);
}

bool TextExtension::ApplySeparationRule(std::u16string& t, int s,
                                        std::vector<EvalationData>& stack) {
  if (s < 1) return false;
  s = SkipTags(t, s);
  if (s >= static_cast<int>(t.size())) return false;
  if (!In(SEPARATION_WARPS, t[s]) || t[s - 1] != t[s]) return false;
  const int r = RunStart(t, s);
  if (r < 2) return false;
  return InsertBreak(t, r, stack);
}

void TextExtension::Hyphenation(engine::RichTextLabel& label, std::string_view text) {
  Hyphenation(label, text, engine::DefaultGlyphMetrics());
}

void TextExtension::Hyphenation(engine::RichTextLabel& label, std::string_view text,
                                const engine::IGlyphMetrics& metrics) {
  if (text.empty()) return;
  engine::TextGenerationSettings settings = engine::SdfTextGeometryProvider::SettingsFor(label);
  // As wide as the label, as tall as the text needs.
  settings.extents.y = 0;
  settings.verticalOverflow = true;
  settings.anchorY = engine::TextAnchorY::Top;
  engine::TextGenerator generator;
  std::vector<int> starts;
  // Hyphenate calls this again after every break, because one line feed can shift all later line
  // starts. The label itself is written once, after the last pass.
  const std::u16string result = Hyphenate(ToUtf16(text), [&](const std::u16string& t) {
    generator.Populate(ToUtf8(t), settings, metrics);
    starts.clear();
    for (const engine::TextLineInfo& line : generator.Lines()) starts.push_back(line.startCharIdx);
    return starts;
  });
  label.SetText(ToUtf8(result));
}

void TextExtension::SetTextWithEllipsis(engine::RichTextLabel& label, std::string_view value) {
  SetTextWithEllipsis(label, value, engine::DefaultGlyphMetrics());
}

void TextExtension::SetTextWithEllipsis(engine::RichTextLabel& label, std::string_view value,
                                        const engine::IGlyphMetrics& metrics) {
  if (value.empty()) {
    label.SetText(value);
    return;
  }
  engine::TextGenerationSettings settings = engine::SdfTextGeometryProvider::SettingsFor(label);
  settings.verticalOverflow = false;
  // The layout does not wrap at zero width, so it would report everything as fitting.
  if (settings.extents.x <= 0) {
    label.SetText("...");
    return;
  }
  engine::TextGenerator generator;
  generator.Populate(value, settings, metrics);
  const int fit = generator.CharacterCountVisible();
  std::u16string text = ToUtf16(value);
  if (fit >= static_cast<int>(text.size())) {
    label.SetText(value);
    return;
  }
  // Fewer than three characters fit: the ellipsis alone.
  int keep = std::max(fit - 3, 0);
  if (keep > 0 && IsLowSurrogate(text[keep])) --keep;
  text.resize(static_cast<size_t>(keep));
  label.SetText(ToUtf8(text) + "...");
}
