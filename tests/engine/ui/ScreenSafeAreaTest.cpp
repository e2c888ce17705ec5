// The safe area from edge insets (the page's CSS insets, --safe-area on a desktop).
#include "engine/ui/ScreenSafeArea.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/render/Screen.h"

namespace {
using engine::Screen;
using engine::ScreenSafeArea;
using engine::UiRect;

// The screen size and the insets are static state shared by the whole test program, so each test
// starts from 540x960 and TearDown puts both back for whatever runs next.
class ScreenSafeAreaTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::SetSize(540, 960); }
  void TearDown() override {
    ScreenSafeArea::ResetSafeArea();
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
  }
};

TEST_F(ScreenSafeAreaTest, InsetsCutTheEdgesAndFollowTheScreenSize) {
  EXPECT_EQ(ScreenSafeArea::SafeArea(), (UiRect{0, 0, 540, 960}));
  // Top 90 (a notch), bottom 60 (the home bar), nothing at the sides; y counts from the bottom.
  ScreenSafeArea::SetInsets({90, 60, 0, 0});
  // The height loses both insets, 960 - 90 - 60 = 810, and the area starts above the bottom one at
  // y 60.
  EXPECT_EQ(ScreenSafeArea::SafeArea(), (UiRect{0, 60, 540, 810}));
  Screen::SetSize(960, 540);  // turned: the same insets, the new size
  ScreenSafeArea::SetInsets({0, 40, 80, 80});
  // Insets are given as top, bottom, left, right: the width is 960 - 80 - 80 = 800 and the height
  // 540 - 40 = 500.
  EXPECT_EQ(ScreenSafeArea::SafeArea(), (UiRect{80, 40, 800, 500}));
  ScreenSafeArea::ResetSafeArea();
  // A reset drops the insets but keeps the current screen size, so the turned screen comes back
  // whole.
  EXPECT_EQ(ScreenSafeArea::SafeArea(), (UiRect{0, 0, 960, 540}));
}

TEST_F(ScreenSafeAreaTest, InsetsNeverMakeANegativeArea) {
  // Negative insets count as 0; they must not push the area past the screen.
  ScreenSafeArea::SetInsets({-20, -5, 0, 0});
  EXPECT_EQ(ScreenSafeArea::SafeArea(), (UiRect{0, 0, 540, 960}));
  // Opposite insets add up to more than the screen, 1400 against 960 and 800 against 540. The size
  // stops at 0, and the far edges still have to lie within the screen.
  ScreenSafeArea::SetInsets({700, 700, 400, 400});
  const UiRect area = ScreenSafeArea::SafeArea();
  EXPECT_EQ(area.width, 0);
  EXPECT_EQ(area.height, 0);
  EXPECT_LE(area.XMax(), 540);
  EXPECT_LE(area.YMax(), 960);
}

TEST_F(ScreenSafeAreaTest, ParsesFourWholePixelCounts) {
  struct Case {
    const char* text;
    // An empty optional means the text must be refused as a whole, with no partly filled insets.
    std::optional<ScreenSafeArea::Insets> want;
  };
  // Refused are a wrong number of fields, a trailing comma, spaces, signs, fractions, letters and
  // a count too large for 32 bits. All zeros is a valid answer and differs from a refusal.
  const Case cases[] = {
      {"90,60,0,0", ScreenSafeArea::Insets{90, 60, 0, 0}},
      {"0,0,0,0", ScreenSafeArea::Insets{0, 0, 0, 0}},
      {"", std::nullopt},
      {"90,60,0", std::nullopt},
      {"90,60,0,0,5", std::nullopt},
      {"90,60,0,", std::nullopt},
      {"90, 60,0,0", std::nullopt},
      {"-1,0,0,0", std::nullopt},
      {"1.5,0,0,0", std::nullopt},
      {"top,0,0,0", std::nullopt},
      {"99999999999,0,0,0", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = ScreenSafeArea::ParseInsets(c.text);
    // This must be an ASSERT: the lines below dereference both optionals, which is only valid once
    // they agree on holding a value.
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.text;
    if (!got) continue;
    EXPECT_EQ(got->top, c.want->top) << c.text;
    EXPECT_EQ(got->bottom, c.want->bottom) << c.text;
    EXPECT_EQ(got->left, c.want->left) << c.text;
    EXPECT_EQ(got->right, c.want->right) << c.text;
  }
}

}  // namespace
