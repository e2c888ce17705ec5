#pragma once
// Lays text out in a rectangle: line wrapping, alignment, rich-text colour and size tags, and
// where each line starts. Pure logic over a glyph-metrics source, so it runs without GL.
//
// Lines wrap at spaces; Japanese (and other CJK) text may wrap between any two characters, and a
// word longer than the width is cut where it overflows. "\n" always starts a new line. Indices
// are reported both in UTF-16 units (the index space the game's text rules count in) and in
// bytes of the UTF-8 input.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

// Advances and vertical metrics of a font at a given pixel size.
class IGlyphMetrics {
 public:
  virtual ~IGlyphMetrics() = default;
  virtual float Advance(char32_t cp, float fontSize) const = 0;
  // Baseline below the top of a line.
  virtual float Ascent(float fontSize) const = 0;
  virtual float LineHeight(float fontSize) const = 0;
};

enum class TextAnchorX { Left, Center, Right };
enum class TextAnchorY { Top, Middle, Bottom };

struct TextGenerationSettings {
  float fontSize = 32;
  // The rectangle; width <= 0 never wraps.
  Vec2 extents{0, 0};
  bool wrap = true;
  // False drops the lines that do not fit into the height (they do not count as visible).
  bool verticalOverflow = true;
  float lineSpacing = 1;
  TextAnchorX anchorX = TextAnchorX::Left;
  TextAnchorY anchorY = TextAnchorY::Top;
  // Tags such as <color=red>, <size=40>, <b> take no room and style what follows.
  bool richText = true;
  ColorF color{1, 1, 1, 1};
};

struct TextLineInfo {
  int startCharIdx = 0;  // UTF-16 units
  int startByte = 0;
  float width = 0;  // without trailing spaces
  float height = 0;
  // Top of the line, y up from the rectangle's bottom edge.
  float topY = 0;
};

struct PlacedGlyph {
  char32_t codePoint = 0;
  int charIdx = 0;  // UTF-16 units
  int byteIdx = 0;
  int line = 0;
  // Pen position on the baseline, relative to the rectangle's bottom-left corner, y up.
  Vec2 origin{0, 0};
  float fontSize = 0;
  float advance = 0;
  ColorF color{1, 1, 1, 1};
};

class TextGenerator {
 public:
  void Populate(std::string_view text, const TextGenerationSettings& settings,
                const IGlyphMetrics& metrics);

  const std::vector<TextLineInfo>& Lines() const { return lines_; }
  int LineCount() const { return static_cast<int>(lines_.size()); }
  // Visible glyphs (spaces included, tags and line feeds not) of the visible lines.
  const std::vector<PlacedGlyph>& Glyphs() const { return glyphs_; }
  // UTF-16 units of the text up to the first line that does not fit; the whole length when
  // everything fits.
  int CharacterCountVisible() const { return characterCountVisible_; }
  int CharacterCount() const { return characterCount_; }
  // Width of the widest line and the height of all visible lines.
  Vec2 PreferredSize() const { return preferredSize_; }

  static bool IsWrapAnywhere(char32_t cp);

 private:
  struct Unit {
    char32_t cp;
    int charIdx;
    int byteIdx;
    float advance;
    float size;
    ColorF color;
    bool tag;
  };
  void Decode(std::string_view text, const TextGenerationSettings& settings,
              const IGlyphMetrics& metrics);
  void BreakLines(const TextGenerationSettings& settings);
  void Place(const TextGenerationSettings& settings, const IGlyphMetrics& metrics);

  struct LineSpan {
    int begin, end;  // units [begin, end), end excludes the line feed
  };
  std::vector<Unit> units_;
  std::vector<LineSpan> spans_;
  std::vector<TextLineInfo> lines_;
  std::vector<PlacedGlyph> glyphs_;
  std::vector<ColorF> colorStack_;
  std::vector<float> sizeStack_;
  int characterCount_ = 0;
  int textBytes_ = 0;
  int characterCountVisible_ = 0;
  Vec2 preferredSize_{0, 0};
};

// Colour of a rich-text colour value: "#RRGGBB", "#RRGGBBAA" or a name (red, green, blue,
// yellow, orange, magenta, cyan, lime, white, black, grey...). False when unknown.
bool ParseTextColor(std::string_view value, ColorF& out);

}  // namespace engine
