#pragma once
// The game's font as the machine's fontconfig finds it, and glyphs of two fonts compared as the
// text shader sees them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/text/Font.h"
#include "engine/text/FontLocator.h"
#include "engine/text/Utf8.h"

namespace testsupport {

// Null where fontconfig finds no font (tests skip then).
inline std::shared_ptr<engine::Font> LoadGameFont() {
  engine::log::SetConsoleEnabled(false);
  const auto files = engine::FontLocator::FindAll(engine::FontSettings{});
  return files.empty() ? nullptr : engine::Font::Load(files);
}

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
