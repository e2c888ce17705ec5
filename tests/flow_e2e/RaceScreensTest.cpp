// What the screens tell the player during whole races: the stage being played (also on the
// result screen, after the flow has moved on to the next stage), the race time stopping at the
// goal, both racers' progress, and the rule hints shown once each.
#include <gtest/gtest.h>

#include <functional>

#include "course/Stage.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/GameManager.h"
#include "flow/GameParam.h"
#include "flow_e2e/RaceWorld.h"
#include "tops/SpinningTopPlayer.h"
#include "flow/UIRaceHud.h"
#include "flow/UIRuleHints.h"

namespace {
using namespace race_test;
using GameState = GameManager::GameState;

class RaceScreensTest : public FreshDataDir {
 protected:
  // Steps until `done` holds; false after `limit` frames.
  static bool StepUntil(Game& game, const std::function<bool()>& done, int limit = 60 * 200) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      game.runner->Step();
    }
    return done();
  }
  static bool InState(Game& game, GameState state) {
    const GameManager* flow = game.runner->Game();
    return flow && flow->CurrentState() == state;
  }
  static void ExpectStageShown(const UIRaceHud& hud, int stage) {
    EXPECT_EQ(hud.StageNo(), stage);
    ASSERT_FALSE(hud.m_StageNoList.empty());
    for (const auto& no : hud.m_StageNoList) {
      ASSERT_NE(no.Get(), nullptr);
      EXPECT_EQ(no->Text(), std::to_string(stage));
    }
  }
};

TEST_F(RaceScreensTest, StageTimeAndProgressFollowTheRace) {
  Game game(Winner(2));
  game.runner->Boot();
  ASSERT_TRUE(StepUntil(game, [&] { return InState(game, GameState::GameWait); }));
  UIRaceHud* hud = game.world.FindObjectOfType<UIRaceHud>();
  ASSERT_NE(hud, nullptr);
  ExpectStageShown(*hud, 1);
  EXPECT_EQ(hud->PlayerProgress(), 0.0f);

  int racing = 0;
  ASSERT_TRUE(StepUntil(game, [&] {
    racing += InState(game, GameState::GameWait);
    return InState(game, GameState::ResultWait);
  }));
  // The winner's marker is at the goal, ahead of the rival's.
  EXPECT_GE(hud->PlayerProgress(), 0.95f);
  EXPECT_LT(hud->RivalProgress(), hud->PlayerProgress());
  EXPECT_NEAR(hud->RaceTime(), racing / 60.0f, 2.0f / 60.0f);
  // The flow has already chosen the next stage; the result still names the one just played,
  // and the clock has stopped.
  EXPECT_EQ(GameParam::Instance()->CurrentStage(), 2);
  ExpectStageShown(*hud, 1);
  const float time = hud->RaceTime();
  for (int i = 0; i < 30; ++i) game.runner->Step();
  EXPECT_EQ(hud->RaceTime(), time);

  // The next race's screens are new ones and show the next stage.
  ASSERT_TRUE(game.runner->RunRace().Finished());
  ASSERT_TRUE(StepUntil(game, [&] { return InState(game, GameState::GameWait); }));
  hud = game.world.FindObjectOfType<UIRaceHud>();
  ASSERT_NE(hud, nullptr);
  ExpectStageShown(*hud, 2);
  EXPECT_LT(hud->RaceTime(), 0.1f);
}

TEST_F(RaceScreensTest, EachRuleHintShowsOncePerLaunch) {
  UIRuleHints::ForgetShown();
  Game game(Idle(2));
  game.runner->Boot();
  ASSERT_TRUE(StepUntil(game, [&] { return InState(game, GameState::GameWait); }));
  UIRuleHints* hints = game.world.FindObjectOfType<UIRuleHints>();
  ASSERT_NE(hints, nullptr);
  // The first race opens with the player's colour, faded in within a moment.
  for (int i = 0; i < 30; ++i) game.runner->Step();
  EXPECT_TRUE(hints->IsShowing());
  EXPECT_EQ(hints->Current(), UIRuleHints::Hint::Colour);
  EXPECT_FLOAT_EQ(hints->m_Group->Alpha(), 1.0f);

  // A lost fight waits for the line on screen, then gets its own turn; a second one adds nothing.
  SpinningTop::SpinningTopPlayer* player = game.runner->Game()->m_Stage->Player();
  player->OnFightLostEvent.Raise();
  player->OnFightLostEvent.Raise();
  EXPECT_EQ(hints->Current(), UIRuleHints::Hint::Colour);
  ASSERT_TRUE(StepUntil(
      game, [&] { return hints->IsShowing() && hints->Current() == UIRuleHints::Hint::FightLost; },
      60 * 5));
  ASSERT_TRUE(StepUntil(
      game, [&] { return !hints->IsShowing(); }, 60 * 5));
  player->OnFightLostEvent.Raise();
  player->OnBlockedEvent.Raise();
  ASSERT_TRUE(StepUntil(
      game, [&] { return hints->IsShowing() && hints->Current() == UIRuleHints::Hint::Smash; },
      60));
  ASSERT_TRUE(StepUntil(
      game, [&] { return !hints->IsShowing(); }, 60 * 5));
  for (int i = 0; i < 60; ++i) game.runner->Step();
  EXPECT_FALSE(hints->IsShowing());
  EXPECT_FLOAT_EQ(hints->m_Group->Alpha(), 0.0f);

  // The next race does not teach the colour again.
  ASSERT_TRUE(game.runner->RunRace().Finished());
  ASSERT_TRUE(StepUntil(game, [&] { return InState(game, GameState::GameWait); }));
  hints = game.world.FindObjectOfType<UIRuleHints>();
  ASSERT_NE(hints, nullptr);
  for (int i = 0; i < 120; ++i) {
    game.runner->Step();
    EXPECT_FALSE(hints->IsShowing()) << i;
  }
}

}  // namespace
