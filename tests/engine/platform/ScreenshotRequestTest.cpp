/*
 * Runs tables of text through two parsers, one for a frame number and a path joined by a colon,
 * the other for a width and a height joined by an x, and checks that each row yields the exact
 * values or an empty optional.
 */
#include <gtest/gtest.h>

#include "engine/platform/GameWindow.h"

namespace {

TEST(ScreenshotRequestTest, ParsesFrameAndPath) {
  struct Case {
    const char* text;
    bool ok;
    int64_t frame;
    const char* path;
  } cases[] = {
      {"120:shots/race.png", true, 120, "shots/race.png"},
      {"1:C:/shot.png", true, 1, "C:/shot.png"},  // only the first colon separates
      {"0:a.png", false, 0, ""},
      {"-3:a.png", false, 0, ""},
      {"12a:a.png", false, 0, ""},
      {"12:", false, 0, ""},
      {":a.png", false, 0, ""},
      {"a.png", false, 0, ""},
  };
  for (const Case& c : cases) {
    const auto r = engine::ParseScreenshotRequest(c.text);
    // A mismatch ends the test here, so the dereferences below are reached only when a value
    // exists.
    ASSERT_EQ(r.has_value(), c.ok) << c.text;
    if (!r) continue;
    EXPECT_EQ(r->frame, c.frame) << c.text;
    EXPECT_EQ(r->path, c.path) << c.text;
  }
}

}  // namespace

namespace {

// 64 and 8192 are accepted while 63 and 9000 are refused, which fixes the lower limit exactly and
// the upper one only roughly.
TEST(WindowSizeTest, ParsesWidthByHeightInRange) {
  struct Case {
    const char* text;
    bool ok;
    int width, height;
  } cases[] = {
      {"960x540", true, 960, 540}, {"1080X1920", true, 1080, 1920}, {"64x8192", true, 64, 8192},
      {"63x540", false, 0, 0},     {"960x9000", false, 0, 0},       {"960", false, 0, 0},
      {"x540", false, 0, 0},       {"960x", false, 0, 0},           {"-960x540", false, 0, 0},
      {"960x540x2", false, 0, 0},  {"960 x 540", false, 0, 0},      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    const auto size = engine::ParseWindowSize(c.text);
    ASSERT_EQ(size.has_value(), c.ok) << c.text;
    if (!size) continue;
    EXPECT_EQ(size->width, c.width) << c.text;
    EXPECT_EQ(size->height, c.height) << c.text;
  }
}

}  // namespace
