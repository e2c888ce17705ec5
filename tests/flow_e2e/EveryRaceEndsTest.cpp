// No race may run for ever: whatever the seed and the bot's skill, every race reaches the goal,
// also when a top has fallen out of the world or got wedged for good.
#include <gtest/gtest.h>

#include <tuple>

#include "course/Stage.h"
#include "course/StageBridge.h"
#include "course/StageSection.h"
#include "engine/physics/Rigidbody.h"
#include "flow/GameManager.h"
#include "flow_e2e/RaceWorld.h"
#include "tops/SpinningTopCom.h"
#include "tops/SpinningTopPlayer.h"

namespace {
using namespace race_test;
using autoplay::RaceRecord;
using BridgePasser = GameDefine::BridgePasser;

autoplay::RunnerOptions Bot(uint64_t seed, float skill, int races) {
  autoplay::RunnerOptions o;
  o.seed = seed;
  o.races = races;
  o.bot.skill = skill;
  return o;
}

class EveryRaceEndsTest : public FreshDataDir {};

// The two ways a race used to never end, set up by hand in a real race: both tops thrown over
// the rail (nothing came back from below the course), and the player's top wedged on the
// rival's bridge in front of the rival's wall, where neither top gets by.
TEST_F(EveryRaceEndsTest, StuckRacesFinishWithATopPutBack) {
  struct Case {
    const char* name;
    bool bothOverTheRail;
  };
  for (const Case& c : {Case{"over the rail", true}, Case{"wedged on the rival's bridge", false}}) {
    std::filesystem::remove(dir / "savedata.json");
    Game game(Idle());
    game.runner->Boot();
    GameManager* flow = nullptr;
    for (int i = 0; i < 60 * 30; ++i) {
      game.runner->Step();
      flow = game.runner->Game();
      if (flow && flow->CurrentState() == GameManager::GameState::GameWait) break;
    }
    ASSERT_TRUE(flow && flow->CurrentState() == GameManager::GameState::GameWait) << c.name;
    Stage* stage = flow->m_Stage.Get();
    const StageSection* first = stage->StageSectionList().front();
    const auto place = [](SpinningTop::SpinningTopBase& top, engine::Vec3 at) {
      top.GetTransform().SetPosition(at);
      top.m_Rigid->SetVelocity(engine::Vec3(0));
    };
    if (c.bothOverTheRail) {
      place(*stage->Player(), {9, 1, 10});
      place(*stage->Com1(), {-9, 1, 12});
    } else {
      const float floorEnd = first->GetTransform().Position().z + first->m_Floor->LocalScale().z;
      for (const StageBridge* bridge : first->BridgeList())
        if (bridge->BridgeData().BridgePasser() == BridgePasser::Com1)
          place(*stage->Player(), {bridge->GetTransform().Position().x, 0.05f, floorEnd + 1.5f});
    }
    const RaceRecord race = game.runner->RunRace();
    ASSERT_TRUE(race.Finished()) << c.name << ": " << race.Line();
    EXPECT_GE(race.putBacks, 1) << c.name << ": " << race.Line();
  }
}

// A race past the bound is a failure that says where to look, and the whole run fails with it.
TEST_F(EveryRaceEndsTest, ARaceOverTheBoundIsAFailureNamingStageSeedAndFrame) {
  autoplay::RunnerOptions o = Idle(2);
  o.seed = 5;
  o.maxSecondsPerRace = 5;
  Game game(o);
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(game.runner->RunAll(out), 1);
  std::fclose(out);
  ASSERT_EQ(game.runner->Records().size(), 1u) << "the run stops at the first";
  const RaceRecord& race = game.runner->Records().front();
  EXPECT_FALSE(race.Finished());
  EXPECT_NE(race.fault.find("over 5 s: stage 1, seed 5, frame "), std::string::npos) << race.fault;
}

class SeedSweep : public FreshDataDir,
                  public ::testing::WithParamInterface<std::tuple<uint64_t, float>> {};

// Seven races: every shipped stage once for a bot that keeps winning.
TEST_P(SeedSweep, EveryRaceFinishes) {
  const auto [seed, skill] = GetParam();
  Game game(Bot(seed, skill, 7));
  for (int i = 0; i < 7; ++i) {
    const RaceRecord race = game.runner->RunRace();
    ASSERT_TRUE(race.Finished()) << "seed " << seed << " skill " << skill << ": " << race.Line();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, SeedSweep,
    ::testing::Combine(::testing::Range<uint64_t>(1, 13),
                       ::testing::Values(0.0f, autoplay::AutoPlayerSettings{}.skill)));

}  // namespace
