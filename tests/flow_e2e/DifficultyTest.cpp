// The stages get harder as they go: the bot wins the first stage more often than the last one,
// and the middle stage no more often than the first nor less often than the last.
// Same seeds, same races, so the counts are exact and the test cannot flicker.
#include <gtest/gtest.h>

#include "flow_e2e/RaceWorld.h"
#include "settings/StageSettingsDataList.h"

namespace {
using namespace race_test;
using BridgePasser = GameDefine::BridgePasser;

class DifficultyTest : public FreshDataDir, public ::testing::WithParamInterface<float> {
 protected:
  // Player wins in `races` races of `stage` from each of two seeds.
  int Wins(int stage, int races) {
    int wins = 0;
    for (uint64_t seed : {1u, 2u}) {
      std::filesystem::remove(dir / "savedata.json");
      autoplay::RunnerOptions o;
      o.seed = seed;
      o.races = races;
      o.bot.skill = GetParam();
      o.debugStage = stage;
      o.repeatDebugStage = true;
      Game game(o);
      for (int i = 0; i < races; ++i) {
        const autoplay::RaceRecord race = game.runner->RunRace();
        EXPECT_EQ(race.stage, stage) << race.Line();
        wins += race.winner == BridgePasser::Player ? 1 : 0;
      }
    }
    return wins;
  }
};

TEST_P(DifficultyTest, TheCurveNeverTurnsBack) {
  const int last = StageSettings::StageSettingsDataList::Shipped()->StageMax();
  const int middle = (1 + last) / 2;
  const int first = Wins(1, 8);
  const int between = Wins(middle, 8);
  const int final = Wins(last, 8);
  const auto line = [&] {
    return testing::Message() << "skill " << GetParam() << ": of 16, stage 1 won " << first
                              << ", stage " << middle << " " << between << ", stage " << last << " "
                              << final;
  };
  EXPECT_GT(first, final) << line();
  EXPECT_GE(first, between) << line();
  EXPECT_GE(between, final) << line();
}

INSTANTIATE_TEST_SUITE_P(Skills, DifficultyTest,
                         ::testing::Values(0.0f, autoplay::AutoPlayerSettings{}.skill));

}  // namespace
