// A notched phone, upright and on its side: every button the title, the race, the pause screen and
// the result show stays inside the safe area and is at least the platform's smallest touch target.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSafeArea.h"
#include "flow/GameManager.h"
#include "flow/GamePause.h"
#include "flow/UIPause.h"
#include "flow_e2e/RaceWorld.h"

namespace {
using namespace race_test;
using GameState = GameManager::GameState;

class SafeAreaTest : public FreshDataDir {};

// The buttons that take taps now, each outside `area` by more than a pixel or smaller than
// `minimum` pixels either way.
std::vector<engine::UiRect> ButtonsOutside(engine::World& world, const engine::UiRect& area,
                                           float minimum = 0) {
  std::vector<engine::Button*> buttons;
  world.FindObjectsOfType(buttons);
  std::vector<engine::UiRect> outside;
  for (const engine::Button* button : buttons) {
    if (!button->Owner().ActiveInHierarchy() || !button->IsInteractable()) continue;
    const auto* rect = button->Owner().GetComponent<engine::RectTransform>();
    if (!rect) continue;
    const engine::UiRect r = rect->WorldRect();
    if (r.XMin() < area.XMin() - 1 || r.YMin() < area.YMin() - 1 || r.XMax() > area.XMax() + 1 ||
        r.YMax() > area.YMax() + 1 || r.width < minimum - 0.5f || r.height < minimum - 0.5f)
      outside.push_back(r);
  }
  return outside;
}

TEST_F(SafeAreaTest, TitleAndResultButtonsKeepClearOfTheInsets) {
  Game game(Idle());
  // A notch at the top, the home bar below, rounded corners at the sides.
  engine::ScreenSafeArea::SetInsets({90, 60, 20, 30});
  const engine::UiRect area = engine::ScreenSafeArea::SafeArea();
  game.runner->Boot();
  bool sawTitle = false, sawResult = false;
  for (int i = 0; i < 60 * 180 && !sawResult; ++i) {
    game.runner->Step();
    const GameManager* flow = game.runner->Game();
    if (!flow) continue;
    const GameState state = flow->CurrentState();
    if (state != GameState::TitleWait && state != GameState::ResultWait) continue;
    if (state == GameState::TitleWait && sawTitle) continue;
    (state == GameState::TitleWait ? sawTitle : sawResult) = true;
    for (const engine::UiRect& r : ButtonsOutside(game.world, area))
      ADD_FAILURE() << "state " << static_cast<int>(state) << ": button at " << r.x << "," << r.y
                    << " size " << r.width << "x" << r.height << " leaves the safe area";
  }
  EXPECT_TRUE(sawTitle);
  EXPECT_TRUE(sawResult);
}

// A phone of 844 x 390 CSS pixels at a pixel ratio of 2 on its side: the portrait layout scales
// down to fit the height, which left the buttons too small to hit and the pause button under the
// notch.
TEST_F(SafeAreaTest, OnItsSideTheRaceAndPauseButtonsStayInsideAndBigEnough) {
  Game game(Idle());
  engine::Screen::SetSize(1688, 780);
  engine::ScreenSafeArea::SetInsets({0, 42, 94, 94});
  engine::ScreenSafeArea::SetMinTouchTarget(88);
  const engine::UiRect area = engine::ScreenSafeArea::SafeArea();
  game.runner->Boot();
  const auto check = [&](const char* where) {
    for (const engine::UiRect& r : ButtonsOutside(game.world, area, 88))
      ADD_FAILURE() << where << ": button at " << r.x << "," << r.y << " size " << r.width << "x"
                    << r.height << " leaves the safe area or is under 88 pixels";
  };
  bool sawTitle = false, sawRace = false, sawPause = false, sawResult = false;
  GameState last = GameState::None;
  int held = 0;  // frames in the current state: a screen's buttons settle a frame after it shows
  for (int i = 0; i < 60 * 180 && !sawResult; ++i) {
    game.runner->Step();
    const GameManager* flow = game.runner->Game();
    if (!flow) continue;
    const GameState state = flow->CurrentState();
    held = state == last ? held + 1 : 0;
    last = state;
    if (held < 3) continue;
    const UIPause* ui = game.world.FindObjectOfType<UIPause>();
    if (state == GameState::TitleWait && !sawTitle) {
      sawTitle = true;
      check("title");
    } else if (state == GameState::GameWait && !sawRace && ui && ui->IsPauseButtonShown()) {
      sawRace = true;
      check("race");
      GamePause::InstanceOrNull()->Pause();
      held = 0;
    } else if (sawRace && !sawPause && ui && ui->IsScreenShown()) {
      sawPause = true;
      check("pause screen");
      GamePause::InstanceOrNull()->Resume();
    } else if (state == GameState::ResultWait) {
      sawResult = true;
      check("result");
    }
  }
  EXPECT_TRUE(sawTitle);
  EXPECT_TRUE(sawRace);
  EXPECT_TRUE(sawPause);
  EXPECT_TRUE(sawResult);
}

}  // namespace
