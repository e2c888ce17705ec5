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
    ASSERT_EQ(r.has_value(), c.ok) << c.text;
    if (!r) continue;
    EXPECT_EQ(r->frame, c.frame) << c.text;
    EXPECT_EQ(r->path, c.path) << c.text;
  }
}

}  // namespace
