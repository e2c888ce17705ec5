#pragma once
// Glyphs of two fonts compared as the text shader sees them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/text/Font.h"
#include "engine/text/Utf8.h"

namespace testsupport {

// Each glyph of `text` in `a` and `b`: same box, offsets, advance and field pixels.
inline void ExpectSameGlyphs(const engine::Font& a, const engine::Font& b,
                             const std::string& text) {
  for (size_t pos = 0; pos < text.size();) {
    const char32_t cp = engine::utf8::Next(text, pos);
    SCOPED_TRACE(static_cast<uint32_t>(cp));
    const engine::AtlasGlyph* ga = a.FindGlyph(cp);
    const engine::AtlasGlyph* gb = b.FindGlyph(cp);
    ASSERT_NE(ga, nullptr);
    ASSERT_NE(gb, nullptr);
    EXPECT_EQ(ga->width, gb->width);
    EXPECT_EQ(ga->height, gb->height);
    EXPECT_EQ(ga->left, gb->left);
    EXPECT_EQ(ga->top, gb->top);
    EXPECT_EQ(ga->advance, gb->advance);
    for (int y = 0; y < ga->height; ++y)
      for (int x = 0; x < ga->width; ++x)
        ASSERT_EQ(a.AtlasPixels()[static_cast<size_t>(ga->y + y) * a.AtlasWidth() + ga->x + x],
                  b.AtlasPixels()[static_cast<size_t>(gb->y + y) * b.AtlasWidth() + gb->x + x])
            << x << "," << y;
  }
}

}  // namespace testsupport
