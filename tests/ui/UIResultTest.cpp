// The result screens as the main scene builds them, tapped through the real touch path: the
// leave button waits for the staged title, a tap stops the celebration and fades the screen out
// over a second, and hiding cuts any fade short. Also the title's start by a press and drag.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/Runtime.h"
#include "content/ScreenContent.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "input/TouchController.h"
#include "ui/UIResult.h"
#include "ui/UITitle.h"

namespace {

class UIResultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::SetConsoleEnabled(false);
    content::RegisterAll(world);
    content::InstallServices(world);
    finger = world.GetService<engine::InputService>()->Scripted();
    {
      // As a scene builder does: the screens wake once their authored fields are set.
      engine::BuildScope scope(world);
      engine::SceneObject* camera = world.CreateObject("Camera");
      screens = content::BuildScreens(world, camera->GetTransform());
    }
    result = screens.result;
    win = result->m_UiWin.Get();
    lose = result->m_UiLose.Get();
    Frames(1);
    result->Hide();
    Frames(1);
  }

  void Frames(int n) { world.RunFrames(n, 1.0f / 60.0f); }
  static float Alpha(const UICanvasBase& screen) {
    return screen.Owner().GetComponent<engine::CanvasGroup>()->Alpha();
  }
  static bool ButtonShown(const UIResultScreen& screen) {
    return screen.m_Button->Owner().ActiveInHierarchy();
  }
  // Taps where the screen's button is (or will be), and lets the tap arrive.
  void TapButton(const UIResultScreen& screen) {
    const auto* rect = screen.m_Button->Owner().GetComponent<engine::RectTransform>();
    finger->PressAt(rect->WorldRect().Center());
    finger->Release();
    Frames(2);
  }
  // Frames until the shown screen's button appears (at most `limit`).
  int FramesUntilButton(const UIResultScreen& screen, int limit = 300) {
    int n = 0;
    while (!ButtonShown(screen) && n < limit) {
      const UIResultTitle* title = screen.m_UiTitle.Get();
      const auto* motion = title->_repetitiveAffectedObjectTransform.Get();
      const auto* pop = title->_popAnim.Get();
      const bool sequencesDone = (!motion || !motion->IsActive()) && (!pop || pop->IsFinished()) &&
                                 !title->_uiGraphicColorChanger->IsChanging();
      Frames(1);
      ++n;
      // The end check that first finds both sequences finished shows the button.
      if (sequencesDone) {
        EXPECT_TRUE(ButtonShown(screen)) << "frame " << n;
      }
    }
    return n;
  }

  engine::World world;
  engine::ScriptedInputSource* finger = nullptr;
  content::Screens screens;
  UIResult* result = nullptr;
  UIWin* win = nullptr;
  UILose* lose = nullptr;
};

TEST_F(UIResultTest, TheButtonWaitsForTheTitleAndEarlyTapsDoNothing) {
  result->Show(UIResult::ResultType::Win);
  EXPECT_FLOAT_EQ(Alpha(*win), 1.0f);
  EXPECT_FALSE(ButtonShown(*win));
  TapButton(*win);  // where the button will be: nothing there yet
  EXPECT_FALSE(result->IsClicked());
  const int frames = FramesUntilButton(*win);
  EXPECT_GT(frames, 10);
  EXPECT_LT(frames, 300);
  TapButton(*win);
  EXPECT_TRUE(result->IsClicked());
  EXPECT_FALSE(lose->IsClicked());
}

TEST_F(UIResultTest, TheLoseScreenTooRevealsItsButtonOnlyAfterItsTitle) {
  result->Show(UIResult::ResultType::Lose);
  EXPECT_FLOAT_EQ(Alpha(*lose), 1.0f);
  EXPECT_FLOAT_EQ(Alpha(*win), 0.0f);
  EXPECT_FALSE(ButtonShown(*lose));
  EXPECT_GT(FramesUntilButton(*lose), 10);
  EXPECT_FALSE(ButtonShown(*win));
}

TEST_F(UIResultTest, TappingWinStopsTheCelebrationAtOnceAndFadesOutOverASecond) {
  result->Show(UIResult::ResultType::Win);
  ASSERT_FALSE(win->m_ParticlePlayerList.empty());
  const engine::ParticleEmitter* emitter = win->m_ParticlePlayerList[0]->_particleList.at(0).Get();
  ASSERT_NE(emitter, nullptr);
  FramesUntilButton(*win);
  EXPECT_TRUE(emitter->IsPlaying());

  TapButton(*win);
  ASSERT_TRUE(result->IsClicked());
  EXPECT_FALSE(emitter->IsPlaying());
  EXPECT_FALSE(win->m_Button->IsInteractable());
  int waiting = 0;
  float lastAlpha = Alpha(*win);
  while (result->IsWaiting() && waiting < 200) {
    Frames(1);
    ++waiting;
    EXPECT_LE(Alpha(*win), lastAlpha);
    lastAlpha = Alpha(*win);
  }
  // One second at 60 frames a second, counted from the tap's frame.
  EXPECT_GE(waiting, 57);
  EXPECT_LE(waiting, 61);
  EXPECT_FLOAT_EQ(Alpha(*win), 0.0f);
  // It still blocks touches until the flow hides it.
  EXPECT_TRUE(win->Owner().GetComponent<engine::CanvasGroup>()->BlocksRaycasts());
}

// The README promises a tap anywhere on the result screen goes on; before the title has ended
// nothing can be tapped anywhere either.
class UIResultTapAnywhereTest : public UIResultTest,
                                public ::testing::WithParamInterface<UIResult::ResultType> {};

TEST_P(UIResultTapAnywhereTest, LeavesOnceTheButtonShows) {
  const bool isWin = GetParam() == UIResult::ResultType::Win;
  UIResultScreen& screen = isWin ? static_cast<UIResultScreen&>(*win) : *lose;
  result->Show(GetParam());
  const engine::Vec2 farFromButton{60, 900};
  finger->PressAt(farFromButton);
  finger->Release();
  Frames(2);
  EXPECT_FALSE(result->IsClicked());
  FramesUntilButton(screen);
  finger->PressAt(farFromButton);
  finger->Release();
  Frames(2);
  EXPECT_TRUE(screen.IsClicked());
  EXPECT_TRUE(result->IsWaiting());
  EXPECT_FALSE(screen.m_Button->IsInteractable());
  if (isWin) {
    EXPECT_FALSE(win->m_ParticlePlayerList[0]->_particleList.at(0)->IsPlaying());
  }
}

INSTANTIATE_TEST_SUITE_P(BothResults, UIResultTapAnywhereTest,
                         ::testing::Values(UIResult::ResultType::Win, UIResult::ResultType::Lose));

// A player who puts a finger down and starts steering at once must not have to lift it first.
TEST_F(UIResultTest, TheTitleStartsWhenAPressTurnsIntoADrag) {
  world.CreateObject("Touch")->AddComponent<Common::TouchManagment::TouchController>();
  UITitle* title = screens.title;
  title->Show();
  Frames(1);
  finger->PressAt({270, 400});
  Frames(2);
  EXPECT_FALSE(title->IsClicked());
  finger->MoveTo({273, 404});  // a trembling finger is not a drag yet
  Frames(2);
  EXPECT_FALSE(title->IsClicked());
  finger->MoveTo({270, 440});
  Frames(2);
  EXPECT_TRUE(title->IsClicked());
  EXPECT_TRUE(title->IsWaiting());
  finger->Release();
  Frames(2);
  EXPECT_TRUE(title->IsClicked());
}

TEST_F(UIResultTest, HidingDuringTheFadeOutCutsItShort) {
  result->Show(UIResult::ResultType::Win);
  FramesUntilButton(*win);
  TapButton(*win);
  Frames(20);
  ASSERT_TRUE(result->IsWaiting());
  result->Hide();
  EXPECT_FLOAT_EQ(Alpha(*win), 0.0f);
  Frames(1);
  EXPECT_FALSE(result->IsWaiting());
  EXPECT_FLOAT_EQ(Alpha(*win), 0.0f);
}

TEST_F(UIResultTest, HideHidesBothScreensWhicheverWasShown) {
  result->Show(UIResult::ResultType::Lose);
  result->Hide();
  for (const UICanvasBase* screen :
       {static_cast<const UICanvasBase*>(win), static_cast<const UICanvasBase*>(lose)}) {
    EXPECT_FLOAT_EQ(Alpha(*screen), 0.0f);
    EXPECT_FALSE(screen->Owner().GetComponent<engine::CanvasGroup>()->BlocksRaycasts());
  }
}

}  // namespace
