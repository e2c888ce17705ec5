// A canvas scaled from its reference resolution: the same layout covers any screen, elements keep
// their place and size relative to the screen, and touches still land on what they hit.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/CanvasScaler.h"

namespace {
using engine::CanvasScaler;
using engine::Vec2;

TEST(CanvasScalerFactorTest, FollowsTheMatchMode) {
  using Mode = CanvasScaler::ScreenMatchMode;
  struct Case {
    Mode mode;
    float match;
    int width, height;
    float factor;
  } cases[] = {
      {Mode::Expand, 0, 540, 960, 1},
      {Mode::Expand, 0, 1080, 1920, 2},
      // Landscape: the reference's height decides, so the whole portrait layout stays visible.
      {Mode::Expand, 0, 960, 540, 0.5625f},
      {Mode::Shrink, 0, 960, 540, 960.0f / 540.0f},
      // A tall phone: the width decides.
      {Mode::Expand, 0, 1080, 2400, 2},
      {Mode::MatchWidthOrHeight, 0, 1080, 2400, 2},
      {Mode::MatchWidthOrHeight, 1, 1080, 2400, 2.5f},
      // Halfway between the two ratios, logarithmically: sqrt(2 * 2.5).
      {Mode::MatchWidthOrHeight, 0.5f, 1080, 2400, std::sqrt(5.0f)},
      // Degenerate screens never give a zero or a negative scale.
      {Mode::Expand, 0, 0, 960, 1},
      {Mode::MatchWidthOrHeight, 0.5f, -5, 960, 1},
  };
  for (const Case& c : cases) {
    CanvasScaler scaler;
    scaler.m_ScreenMatchMode = c.mode;
    scaler.m_MatchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler.ScaleFactorFor(c.width, c.height), c.factor, 1e-4f)
        << c.width << "x" << c.height << " mode " << static_cast<int>(c.mode) << " match "
        << c.match;
  }
}

class CanvasScalerTest : public uitest::UiScene {
 protected:
  // A scaled root canvas with one button anchored at (0.5, 0.9), 100 x 40 reference units.
  void Build() {
    engine::SceneObject* obj = world.CreateObject("Canvas");
    obj->AddComponent<engine::RectTransform>();
    obj->AddComponent<CanvasScaler>();
    canvas = obj->AddComponent<engine::Canvas>();
    button = engine::RectTransform::Create(world, "Button", canvas->Rect());
    button->SetAnchors({0.5f, 0.9f}, {0.5f, 0.9f});
    button->SetSizeDelta({100, 40});
    button->Owner().AddComponent<engine::Image>();
    button->Owner().AddComponent<engine::Button>()->onClick.Add([this] { ++clicks; });
  }

  engine::Canvas* canvas = nullptr;
  engine::RectTransform* button = nullptr;
  int clicks = 0;
};

TEST_F(CanvasScalerTest, ElementsKeepTheirShareOfTheScreenAndStillTakeTouches) {
  struct Case {
    int width, height;
    Vec2 centre;  // pixels
    Vec2 size;    // pixels
  } cases[] = {
      {540, 960, {270, 864}, {100, 40}},
      {1080, 1920, {540, 1728}, {200, 80}},
      {960, 540, {480, 486}, {56.25f, 22.5f}},
  };
  for (const Case& c : cases) {
    engine::Screen::SetSize(c.width, c.height);
    if (!canvas) Build();
    canvas->RefreshScreenSize();
    const engine::UiRect r = button->WorldRect();
    EXPECT_NEAR(r.Center().x, c.centre.x, 0.01f) << c.width << "x" << c.height;
    EXPECT_NEAR(r.Center().y, c.centre.y, 0.01f) << c.width << "x" << c.height;
    EXPECT_NEAR(r.width, c.size.x, 0.01f) << c.width << "x" << c.height;
    EXPECT_NEAR(r.height, c.size.y, 0.01f) << c.width << "x" << c.height;
    // The canvas still covers exactly the screen.
    const engine::UiRect screen = canvas->Rect()->WorldRect();
    EXPECT_NEAR(screen.XMin(), 0, 0.01f);
    EXPECT_NEAR(screen.YMax(), static_cast<float>(c.height), 0.01f);
    const int before = clicks;
    Tap(c.centre);
    EXPECT_EQ(clicks, before + 1) << c.width << "x" << c.height;
    // Just outside the scaled button, where the unscaled one would have reached.
    Tap({c.centre.x + c.size.x * 0.5f + 2, c.centre.y});
    EXPECT_EQ(clicks, before + 1) << c.width << "x" << c.height;
  }
}

}  // namespace
