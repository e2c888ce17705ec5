/*
 * Checks the full-screen fade of FadeManager, the cover and opener that work with it, and the
 * alpha fade of a single CanvasGroup. FadeManager holds a progress from 1, covered, to 0, clear,
 * and moves it as the world runs frames. ScreenFadeUI turns that progress into the alpha of its
 * group and decides whether touches get through. UICanvasGroupAlphaChanger fades a group by itself
 * over a given time and raises EndEvent.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "ui/FadeManager.h"
#include "ui/FadeOpen.h"
#include "ui/ScreenFadeUI.h"
#include "ui/UICanvasGroupAlphaChanger.h"

namespace {

class FadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::SetConsoleEnabled(false);
    engine::Screen::SetSize(540, 960);
  }
  // The manager is ready as soon as it is made: tests read its progress and start fades before
  // running a frame.
  FadeManager* MakeFadeManager() { return world.CreateObject("Fade")->AddComponent<FadeManager>(); }
  engine::World world;
};

TEST_F(FadeTest, UncoveringRunsAtFourUnitsPerSecondAndEndsOnTheStepAfter) {
  FadeManager* fade = MakeFadeManager();
  EXPECT_FLOAT_EQ(fade->Progress(), 1.0f);
  fade->StartFade(0);
  EXPECT_TRUE(fade->IsFading());
  // At 4 units per second a 0.125 s frame moves the progress by 0.5, so it goes 1, 0.5, 0. The
  // third frame moves nothing and only ends the fade.
  struct Step {
    float progress;
    bool fading;
  } steps[] = {{0.5f, true}, {0.0f, true}, {0.0f, false}};
  for (const Step& s : steps) {
    world.RunFrame(0.125f);
    EXPECT_FLOAT_EQ(fade->Progress(), s.progress);
    EXPECT_EQ(fade->IsFading(), s.fading);
  }
  // Already there: no fade at all.
  fade->StartFade(0);
  EXPECT_FALSE(fade->IsFading());
}

TEST_F(FadeTest, AFadeToWhereItStandsIsNoFade) {
  FadeManager* fade = MakeFadeManager();
  fade->StartFade(1);
  EXPECT_FALSE(fade->IsFading());
  EXPECT_FLOAT_EQ(fade->Progress(), 1.0f);
}

// Both fades wait at their starting value and still count as running, so they carry on once time
// does.
TEST_F(FadeTest, NothingMovesWhileTheTimeScaleIsZero) {
  FadeManager* fade = MakeFadeManager();
  auto* group = world.CreateObject("Group")->AddComponent<engine::CanvasGroup>();
  auto* changer = group->Owner().AddComponent<UICanvasGroupAlphaChanger>();
  changer->_canvasGroup = group;
  world.RunFrame(1.0f / 60);
  fade->StartFade(0);
  changer->StartFade(0, 1);
  world.GetTime().SetTimeScale(0);
  world.RunFrames(60);
  EXPECT_FLOAT_EQ(fade->Progress(), 1.0f);
  EXPECT_TRUE(fade->IsFading());
  EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
  EXPECT_TRUE(changer->IsFading());

  world.GetTime().SetTimeScale(1);
  // Long enough for both: the manager needs 0.25 s to clear and the group 1 s.
  world.RunSeconds(1.2f);
  EXPECT_FLOAT_EQ(fade->Progress(), 0.0f);
  EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
}

// Each restart must go on from the current progress at the same speed. One frame covers 4 * 0.05 =
// 0.2, so five frames reach 1 and the sixth sees it done. The bounds leave one frame either way.
TEST_F(FadeTest, RestartingEveryFrameKeepsTheSpeed) {
  FadeManager* fade = MakeFadeManager();
  fade->StartFade(0);
  world.RunFrame(0.125f);
  world.RunFrame(0.125f);  // progress 0
  int frames = 0;
  do {
    fade->StartFade(1);
    world.RunFrame(0.05f);
    ++frames;
  } while (fade->IsFading() && frames < 100);
  // 0.25 s of cover at 0.05 s a frame, plus the frame that sees it complete.
  EXPECT_FLOAT_EQ(fade->Progress(), 1.0f);
  EXPECT_LE(frames, 7);
  EXPECT_GE(frames, 5);
}

// The opener is created first, so it cannot count on the manager being there already when it
// starts.
TEST_F(FadeTest, FadeOpenUncoversEvenWhenItStartsBeforeTheManager) {
  world.CreateObject("Opener")->AddComponent<FadeOpen>();
  FadeManager* fade = MakeFadeManager();
  world.RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(fade->Progress(), 0.0f);
  EXPECT_FALSE(fade->IsFading());
}

TEST_F(FadeTest, TheCoverSwallowsTouchesUntilTheScreenIsClear) {
  struct Case {
    bool blockTouch;
    float progress;
    bool swallowed;
  } cases[] = {{true, 1.0f, true}, {true, 0.5f, true}, {true, 0.0f, false}, {false, 1.0f, false}};
  // A fresh world for each case keeps progress, clicks and canvases from carrying over.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.blockTouch << " " << c.progress);
    engine::World w;
    auto* events = w.AddService<engine::UiEventSystem>(w);
    FadeManager* fade = w.CreateObject("Fade")->AddComponent<FadeManager>();
    engine::SceneObject* game = w.CreateObject("Game");
    game->AddComponent<engine::Canvas>();
    int clicks = 0;
    auto* buttonRect =
        engine::RectTransform::Create(w, "Button", game->GetComponent<engine::RectTransform>());
    buttonRect->Owner().AddComponent<engine::Image>();
    buttonRect->Owner().AddComponent<engine::Button>()->onClick.Add([&] { ++clicks; });

    engine::SceneObject* coverCanvas = w.CreateObject("CoverCanvas");
    // The higher sorting order puts the cover in front of the button's canvas, so it gets the
    // touch first.
    coverCanvas->AddComponent<engine::Canvas>()->SetSortingOrder(100);
    auto* coverRect = engine::RectTransform::Create(
        w, "Cover", coverCanvas->GetComponent<engine::RectTransform>());
    coverRect->StretchToParent();
    coverRect->Owner().AddComponent<engine::Image>();
    ScreenFadeUI* cover;
    {
      engine::BuildScope scope(w);
      auto* group = coverRect->Owner().AddComponent<engine::CanvasGroup>();
      cover = coverRect->Owner().AddComponent<ScreenFadeUI>();
      cover->m_CanvasGroup = group;
      cover->m_IsBlockTouch = c.blockTouch;
    }
    // A new manager already stands at 1, so only the other cases need a fade. The longest takes
    // 0.25 s, and half a second leaves room for it to settle.
    if (c.progress < 1.0f) {
      fade->StartFade(c.progress);
      w.RunSeconds(0.5f);
    }
    w.RunFrame(1.0f / 60);
    EXPECT_FLOAT_EQ(cover->m_CanvasGroup->Alpha(), c.progress);
    // A press and release in the middle of the 540 x 960 screen, where both the button and the
    // stretched cover lie.
    events->PointerDown({270, 480});
    events->PointerUp({270, 480});
    EXPECT_EQ(clicks, c.swallowed ? 0 : 1);
  }
}

TEST_F(FadeTest, AlphaChangerStepsToTheEndAndRaisesEndOnce) {
  auto* group = world.CreateObject("Screen")->AddComponent<engine::CanvasGroup>();
  auto* changer = group->Owner().AddComponent<UICanvasGroupAlphaChanger>();
  changer->_canvasGroup = group;
  int ends = 0;
  changer->EndEvent.Add([&] { ++ends; });
  world.RunFrame(0.3f);
  changer->StartFade(0, 1);
  EXPECT_TRUE(changer->IsFading());
  EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);  // nothing happens before the next step

  // The first step after StartFade leaves the alpha alone, though 0.3 s pass. Then each takes 0.3
  // off, and the last stops at 0 instead of going to -0.2. Unlike FadeManager, the changer ends on
  // the very step that reaches the target.
  const float expected[] = {1.0f, 0.7f, 0.4f, 0.1f, 0.0f};
  for (size_t i = 0; i < std::size(expected); ++i) {
    world.RunFrame(0.3f);
    EXPECT_NEAR(group->Alpha(), expected[i], 1e-5f) << i;
    const bool last = i + 1 == std::size(expected);
    EXPECT_EQ(changer->IsFading(), !last);
    EXPECT_EQ(ends, last ? 1 : 0);
  }
  world.RunFrames(3);
  EXPECT_EQ(ends, 1);
}

// Values outside 0 to 1 are clamped both when set directly and as a fade target.
TEST_F(FadeTest, AlphaChangerClampsAndSetAlphaStopsARunningFade) {
  auto* group = world.CreateObject("Screen")->AddComponent<engine::CanvasGroup>();
  auto* changer = group->Owner().AddComponent<UICanvasGroupAlphaChanger>();
  changer->_canvasGroup = group;
  changer->SetAlpha(-2);
  EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
  changer->StartFade(5, 0.5f);  // to 1
  world.RunSeconds(1.0f);
  EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);

  changer->StartFade(0, 1);
  world.RunFrames(10);
  changer->SetAlpha(0.75f);
  EXPECT_FLOAT_EQ(group->Alpha(), 0.75f);
  // One more frame shows that the stopped fade does not write over the alpha just set.
  world.RunFrame(1.0f / 60);
  EXPECT_FALSE(changer->IsFading());
  EXPECT_FLOAT_EQ(group->Alpha(), 0.75f);
}

}  // namespace
