#pragma once
// The labels whose texts come back after a full glyph atlas is emptied: those set through the
// atlas-safe setter, in first-use order. Whoever finds the atlas full (that setter, or the UI
// pass while drawing) clears it here, so every label is put back the same way.
#include <string>
#include <string_view>

namespace engine {

class Font;
class RichTextLabel;

class AtlasLabels {
 public:
  static void Track(RichTextLabel& label);
  static bool IsTracked(const RichTextLabel& label);
  // Living tracked labels.
  static int Count();
  // The font labels take their glyphs from; null when the current provider has none (headless).
  static Font* CurrentFont();
  // Empties the atlas (its size stays) and adds back the characters of every tracked label
  // from the last tracked to the first, dropping labels that are gone. A label whose characters
  // do not fit gets an error line naming them; every label is rebuilt with its current text.
  static void ClearAndReapply(Font& font);
  // Forgets every label (tests).
  static void Reset();
};

// The text with every markup tag ("<...>", on one line, at least one character inside) removed.
std::string StripTextTags(std::string_view text);

}  // namespace engine
