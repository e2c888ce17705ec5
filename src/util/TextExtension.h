#pragma once
// Text layout rules for labels: Japanese line breaking (no closing bracket, small kana,
// prolonged-sound mark or punctuation at the head of a line; no run of dashes or leaders split
// across lines) with hyperlink markup kept out of the measurement, and cutting a text that does
// not fit with "...". Both measure with the label's own layout, so the breaks are the ones the
// screen shows. Indices count 16-bit units, as the layout reports them.
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class IGlyphMetrics;
class RichTextLabel;
}  // namespace engine

struct TextExtension {
  // A piece of markup taken out of the text while it is measured.
  struct EvalationData {
    int m_startIdx = 0;
    std::u16string m_text;
  };

  static const std::u16string LINE_HEAD_WARPS;
  static const std::u16string SEPARATION_WARPS;
  static const std::u16string HYPER_LINK_STARTS[2];
  static const std::u16string HYPER_LINK_URL_END;
  static const std::u16string HYPER_LINK_END;

  // Sets text with line feeds inserted where a line would start with a forbidden character or
  // split a dash run. An empty text leaves the label unchanged.
  static void Hyphenation(engine::RichTextLabel& label, std::string_view text);
  static void Hyphenation(engine::RichTextLabel& label, std::string_view text,
                          const engine::IGlyphMetrics& metrics);
  // Sets value, cut to what fits the label's rectangle and ended with "..." when it does not.
  static void SetTextWithEllipsis(engine::RichTextLabel& label, std::string_view value);
  static void SetTextWithEllipsis(engine::RichTextLabel& label, std::string_view value,
                                  const engine::IGlyphMetrics& metrics);

  // The breaking itself, for a layout given as "where does each line start": lines(text)
  // returns the 16-bit index of every line's first character.
  template <typename LineStarts>
  static std::u16string Hyphenate(std::u16string text, LineStarts&& lines);

  // Hyperlink markup out of / back into a text.
  static std::vector<EvalationData> EvacuateHyperLinks(std::u16string& text);
  static void RestoreHyperLinks(std::u16string& text, std::vector<EvalationData>& stack);
  // Line-head and separation rules at a line start s; true when a break was inserted.
  static bool ApplyLineHeadRule(std::u16string& t, int s, std::vector<EvalationData>& stack);
  static bool ApplySeparationRule(std::u16string& t, int s, std::vector<EvalationData>& stack);
};

template <typename LineStarts>
std::u16string TextExtension::Hyphenate(std::u16string text, LineStarts&& lines) {
  std::vector<EvalationData> stack = EvacuateHyperLinks(text);
  // Every break adds a line feed the next pass cannot undo; a width too narrow for any line
  // would otherwise keep inserting.
  const size_t maxBreaks = text.size();
  for (size_t breaks = 0; breaks <= maxBreaks; ++breaks) {
    const std::vector<int> starts = lines(text);
    bool applied = false;
    for (size_t line = 1; line < starts.size() && !applied; ++line) {
      const int s = starts[line];
      if (s >= static_cast<int>(text.size())) break;
      applied = ApplyLineHeadRule(text, s, stack) || ApplySeparationRule(text, s, stack);
    }
    if (!applied) break;
  }
  RestoreHyperLinks(text, stack);
  return text;
}
