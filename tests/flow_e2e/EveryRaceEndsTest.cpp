// No race may run for ever: whatever the seed and the bot's skill, every race reaches the goal,
// among them the two where a top once fell out of the world or got wedged for good.
#include <gtest/gtest.h>

#include <tuple>

#include "flow_e2e/RaceWorld.h"

namespace {
using namespace race_test;
using autoplay::RaceRecord;

autoplay::RunnerOptions Bot(uint64_t seed, float skill, int races) {
  autoplay::RunnerOptions o;
  o.seed = seed;
  o.races = races;
  o.bot.skill = skill;
  return o;
}

class EveryRaceEndsTest : public FreshDataDir {};

TEST_F(EveryRaceEndsTest, KnownStuckRacesFinishWithATopPutBack) {
  struct Case {
    uint64_t seed;
    float skill;
    int race;  // the race, from 1, that used to lose a top
  };
  const float defaultSkill = autoplay::AutoPlayerSettings{}.skill;
  for (const Case& c : {Case{3, defaultSkill, 1}, Case{7, 0.0f, 5}}) {
    std::filesystem::remove_all(dir / "savedata.json");
    Game game(Bot(c.seed, c.skill, c.race));
    RaceRecord last;
    for (int i = 0; i < c.race; ++i) {
      last = game.runner->RunRace();
      ASSERT_TRUE(last.Finished()) << "seed " << c.seed << ": " << last.Line();
    }
    EXPECT_GE(last.putBacks, 1) << "seed " << c.seed << ": " << last.Line();
  }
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
