// After the last stage has been cleared the stages come in random order, never the one just won.
#include <gtest/gtest.h>

#include <set>

#include "course/Stage.h"
#include "course/StageSectionGoal.h"
#include "course/StageSectionGoalArea.h"
#include "engine/physics/Rigidbody.h"
#include "flow/GameManager.h"
#include "flow/GameParam.h"
#include "flow_e2e/RaceWorld.h"
#include "settings/StageSettingsDataList.h"
#include "tops/SpinningTopPlayer.h"

namespace {
using namespace race_test;
using autoplay::RaceRecord;
using BridgePasser = GameDefine::BridgePasser;

class StageOrderTest : public FreshDataDir {
 protected:
  // Plays one race and wins it by putting the player's top straight into the goal.
  static RaceRecord WinByTeleport(Game& game) {
    // The runner needs some steps before it has a flow to show, so up to 600 are allowed for it to
    // appear.
    game.runner->Boot();
    for (int i = 0; i < 600 && !game.runner->Game(); ++i) game.runner->Step();
    // A change of scene id ends the wait, so a race that ends before the teleport cannot send the
    // loop into the next one.
    const int sceneId = game.world.ActiveSceneId();
    for (int i = 0; i < 60 * 60 && game.world.ActiveSceneId() == sceneId; ++i) {
      game.runner->Step();
      GameManager* flow = game.runner->Game();
      // The stage and the top are used only once the flow has reached GameWait; earlier states are
      // stepped over.
      if (!flow || flow->CurrentState() != GameManager::GameState::GameWait) continue;
      Stage* stage = flow->m_Stage.Get();
      auto* top = stage->Player();
      top->GetTransform().SetPosition(
          stage->StageSectionGoal()->m_GoalArea->GetTransform().Position());
      // The old speed would carry the top out of the goal area again, so it is cleared with the
      // move.
      top->m_Rigid->SetVelocity(engine::Vec3(0));
      break;
    }
    // The race is still running here; RunRace plays it to its end and hands back its record.
    return game.runner->RunRace();
  }
};

TEST_F(StageOrderTest, AfterTheLastStageTheOrderIsRandomAndNeverRepeats) {
  autoplay::RunnerOptions options = Idle();
  const int last = StageSettings::StageSettingsDataList::Shipped()->StageMax();
  ASSERT_GE(last, 3);
  // Starting on the last stage lets a single win switch the order to random.
  options.debugStage = last;
  Game game(options);
  RaceRecord race = WinByTeleport(game);
  ASSERT_EQ(race.winner, BridgePasser::Player) << race.Line();
  ASSERT_EQ(race.stage, last);
  EXPECT_TRUE(GameParam::Instance()->IsStageRandom());

  std::set<int> seen;
  // Each race is compared with the one just before it, so 1, 2, 1 is allowed and 1, 1 is not.
  int before = last;
  for (int i = 0; i < 12; ++i) {
    race = WinByTeleport(game);
    ASSERT_EQ(race.winner, BridgePasser::Player) << race.Line();
    EXPECT_NE(race.stage, before) << "race " << i;
    EXPECT_GE(race.stage, 1);
    // The random order leaves out the last stage: with 5 stages, only 1 to 4 may come.
    EXPECT_LT(race.stage, last);
    seen.insert(race.stage);
    before = race.stage;
  }
  EXPECT_GE(seen.size(), 3u) << "hardly random";
}

}  // namespace
