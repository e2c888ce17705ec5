// Stage order after a win: sequential with wrap-around or the switch to random order, and random
// order that never picks the last stage.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "flow/GameParam.h"

namespace {

class GameParamTest : public ::testing::Test {
 protected:
  GameParam& Make(int startStage = 1) {
    // The start stage is set before the scope closes, so the component starts with the authored
    // value.
    engine::BuildScope scope(world);
    auto* p = world.CreateObject("GameParam")->AddComponent<GameParam>();
    p->m_startStage = startStage;
    return *p;
  }
  // Stages visited by consecutive wins.
  static std::vector<int> Wins(GameParam& p, int count) {
    std::vector<int> stages;
    // NextStage stores the stage it returns, so repeated calls walk through the order.
    for (int i = 0; i < count; ++i) stages.push_back(p.NextStage());
    return stages;
  }
  engine::World world;
};

TEST_F(GameParamTest, StartsAtTheAuthoredStartStage) {
  EXPECT_EQ(Make(3).CurrentStage(), 3);
}

// One win: the stage count, the stage just won, whether clearing the last stage switches to random
// order, then the stage and the order expected afterwards.
struct SequentialCase {
  int stageMax;
  int current;
  bool allClearRandom;
  int expected;
  bool randomAfter;
};

TEST_F(GameParamTest, SequentialOrder) {
  const SequentialCase cases[] = {
      {5, 1, false, 2, false},
      {5, 4, false, 5, false},
      {5, 5, false, 1, false},  // wraps around
      {5, 5, true, 6, true},    // one past the last; the flow clamps it
      {1, 1, false, 1, false},
      {INT_MAX, INT_MAX, true, INT_MAX, true},  // no overflow past the largest stage number
  };
  GameParam& p = Make();
  for (const auto& c : cases) {
    // All rows share one object, and the fourth row leaves random order on; without this reset the
    // fifth would not test sequential order.
    p.SetIsStageRandom(false);
    p.SetStageMax(c.stageMax);
    p.SetCurrentStage(c.current);
    p.m_stageAllClearStartStageRandom = c.allClearRandom;
    EXPECT_EQ(p.NextStage(), c.expected) << "max " << c.stageMax << " from " << c.current;
    EXPECT_EQ(p.CurrentStage(), c.expected);
    EXPECT_EQ(p.IsStageRandom(), c.randomAfter);
  }
}

TEST_F(GameParamTest, RandomOrderWithOneTwoAndThreeStages) {
  GameParam& p = Make();
  p.SetIsStageRandom(true);
  p.SetStageMax(1);
  EXPECT_EQ(Wins(p, 3), (std::vector<int>{1, 1, 1}));

  p.SetStageMax(2);
  // With two stages the last one has to be allowed, since from 1 there is no other stage to go to.
  EXPECT_EQ(Wins(p, 4), (std::vector<int>{2, 1, 2, 1}));

  p.SetStageMax(3);
  p.SetCurrentStage(3);
  // With three stages the last is left out, so the wins alternate between 1 and 2.
  EXPECT_EQ(Wins(p, 5), (std::vector<int>{1, 2, 1, 2, 1}));
}

TEST_F(GameParamTest, RandomOrderPicksAnotherStageButNeverTheLast) {
  engine::Random::Seed(7);
  GameParam& p = Make();
  p.SetIsStageRandom(true);
  p.SetStageMax(5);
  for (int from : {2, 5}) {
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
      // NextStage moves the current stage, so it is put back before each of the 300 draws; that
      // many draws make it practically certain that every candidate turns up.
      p.SetCurrentStage(from);
      seen.insert(p.NextStage());
    }
    // From 2, stages 1 to 4 without 2 itself remain. From the last stage, 5, the one before it is
    // left out as well, which gives 1 to 3.
    const std::set<int> expected = from == 2 ? std::set<int>{1, 3, 4} : std::set<int>{1, 2, 3};
    EXPECT_EQ(seen, expected) << "from " << from;
  }
}

TEST_F(GameParamTest, ForceStageSetsTheStage) {
  GameParam& p = Make();
  p.ForceStage(4);
  EXPECT_EQ(p.CurrentStage(), 4);
}

}  // namespace
