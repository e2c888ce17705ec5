// The stages get harder as they go: the bot wins no stage more often than the one before it, and
// the first more often than the last. None drags on: a slow player's races end in time on the
// first, middle and last stage.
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

constexpr uint64_t kSeeds[] = {1, 2, 3};
constexpr int kRacesPerSeed = 10;
constexpr int kRaces = 3 * kRacesPerSeed;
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
  // The player's wins and the 95th-percentile race of `stage`, played from each seed.
  StagePlay Play(int stage) {
    StagePlay play;
    std::vector<double> seconds;
    for (uint64_t seed : kSeeds) {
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
  std::vector<StagePlay> plays;
  for (int stage = 1; stage <= last; ++stage) plays.push_back(Play(stage));
  const auto line = [&] {
    testing::Message m;
    m << "skill " << GetParam() << ", wins of " << kRaces << " (95% within s):";
    for (size_t i = 0; i < plays.size(); ++i)
      m << " stage " << i + 1 << " " << plays[i].wins << " (" << plays[i].p95 << ")";
    return m;
  };
  EXPECT_GT(plays.front().wins, plays.back().wins) << line();
  for (size_t i = 1; i < plays.size(); ++i)
    EXPECT_LE(plays[i].wins, plays[i - 1].wins) << "stage " << i + 1 << ": " << line();
  for (int stage : {1, middle, last})
    EXPECT_LE(plays[static_cast<size_t>(stage - 1)].p95, kLongestTypicalRace)
        << "stage " << stage << ": " << line();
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
