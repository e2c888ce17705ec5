// The stages get harder as they go: the bot wins the first stage more often than the last one,
// and the middle stage no more often than the first nor less often than the last. None drags
// on: a slow player's races end in time on every stage measured.
// Same seeds, same races, so the counts are exact and the test cannot flicker; the times are
// game seconds, never the machine's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "flow_e2e/RaceWorld.h"
#include "settings/StageSettingsDataList.h"

namespace {
using namespace race_test;
using BridgePasser = GameDefine::BridgePasser;

constexpr int kRacesPerSeed = 8;
constexpr int kRaces = 2 * kRacesPerSeed;
// Longest race a player should sit through, in game seconds, 19 races in 20.
constexpr double kLongestTypicalRace = 90.0;
// Against a player who never moves, title and result included.
constexpr double kLongestStoppedRace = 150.0;

struct StagePlay {
  int wins = 0;
  double p95 = 0;  // game seconds
};

class DifficultyTest : public FreshDataDir, public ::testing::WithParamInterface<float> {
 protected:
  // The player's wins and the 95th-percentile race of `stage`, played from each of two seeds.
  StagePlay Play(int stage) {
    StagePlay play;
    std::vector<double> seconds;
    for (uint64_t seed : {1u, 2u}) {
      std::filesystem::remove(dir / "savedata.json");
      autoplay::RunnerOptions o;
      o.seed = seed;
      o.races = kRacesPerSeed;
      o.bot.skill = GetParam();
      o.debugStage = stage;
      o.repeatDebugStage = true;
      Game game(o);
      for (int i = 0; i < kRacesPerSeed; ++i) {
        const autoplay::RaceRecord race = game.runner->RunRace();
        EXPECT_EQ(race.stage, stage) << race.Line();
        EXPECT_TRUE(race.Finished()) << race.Line();
        play.wins += race.winner == BridgePasser::Player ? 1 : 0;
        seconds.push_back(race.seconds);
      }
    }
    std::sort(seconds.begin(), seconds.end());
    const auto rank = static_cast<size_t>(std::ceil(0.95 * static_cast<double>(seconds.size())));
    play.p95 = seconds[std::max<size_t>(rank, 1) - 1];
    return play;
  }
};

TEST_P(DifficultyTest, TheCurveNeverTurnsBack) {
  const int last = StageSettings::StageSettingsDataList::Shipped()->StageMax();
  const int middle = (1 + last) / 2;
  const StagePlay first = Play(1);
  const StagePlay between = Play(middle);
  const StagePlay final = Play(last);
  const auto line = [&] {
    return testing::Message() << "skill " << GetParam() << ": of " << kRaces << ", stage 1 won "
                              << first.wins << " (95% within " << first.p95 << " s), stage "
                              << middle << " " << between.wins << " (" << between.p95
                              << " s), stage " << last << " " << final.wins << " (" << final.p95
                              << " s)";
  };
  EXPECT_GT(first.wins, final.wins) << line();
  EXPECT_GE(first.wins, between.wins) << line();
  EXPECT_GE(between.wins, final.wins) << line();
  for (const StagePlay& play : {first, between, final})
    EXPECT_LE(play.p95, kLongestTypicalRace) << line();
}

// A player who stops still gets a result in time: catch-up slows a leading rival, and a strong
// one leaves it crawling to the goal while the player stands still.
class StoppedPlayerTest : public FreshDataDir {};

TEST_F(StoppedPlayerTest, TheRivalStillFinishesEveryStage) {
  const int last = StageSettings::StageSettingsDataList::Shipped()->StageMax();
  for (int stage = 1; stage <= last; ++stage) {
    std::filesystem::remove(dir / "savedata.json");
    autoplay::RunnerOptions o = Idle();
    o.debugStage = stage;
    o.repeatDebugStage = true;
    o.maxSecondsPerRace = kLongestStoppedRace;
    Game game(o);
    const autoplay::RaceRecord race = game.runner->RunRace();
    EXPECT_EQ(race.stage, stage) << race.Line();
    EXPECT_EQ(race.winner, BridgePasser::Com1) << race.Line();
  }
}

INSTANTIATE_TEST_SUITE_P(Skills, DifficultyTest,
                         ::testing::Values(0.0f, autoplay::AutoPlayerSettings{}.skill));

}  // namespace
