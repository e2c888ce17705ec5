// Whole races through the real scenes, reloads and save file: what a race leaves behind on disk
// and which stage the next one plays.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "content/DataFaultScreen.h"
#include "engine/core/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/GameManager.h"
#include "flow/GameParam.h"
#include "flow_e2e/RaceWorld.h"
#include "settings/StageSettingsDataList.h"
#include "support/AssetsDirGuard.h"
#include "ui/UIResult.h"

namespace {
using namespace race_test;
using autoplay::RaceRecord;
using BridgePasser = GameDefine::BridgePasser;
using GameState = GameManager::GameState;

// The stages are data: a test about the last one asks how many there are.
int ShippedStageCount() {
  return StageSettings::StageSettingsDataList::Shipped()->StageMax();
}

class WholeRaceTest : public FreshDataDir {};

TEST_F(WholeRaceTest, WonFirstStageWritesTheSaveForStageTwo) {
  Game game(Winner());
  const RaceRecord race = game.runner->RunRace();
  ASSERT_EQ(race.winner, BridgePasser::Player) << race.Line();
  EXPECT_EQ(race.stage, 1);
  EXPECT_EQ(SaveText(),
            R"({"stage_id":2,"stage_clear_count":1,"stage_data":[{"stageId":1,"clear_count":1,)"
            R"("high_score":0}],"once":false,"isFirstClear":false})");
  EXPECT_TRUE(Events().empty());
  // The reload brought a fresh flow that plays the next stage.
  EXPECT_EQ(game.runner->RunRace().stage, 2);
}

TEST_F(WholeRaceTest, StandingStillLosesShowsTheLoseScreenAndKeepsTheStage) {
  Game game(Idle());
  game.runner->Boot();
  // Play up to the result screen and look at it before anything is tapped away.
  bool sawLose = false;
  for (int i = 0; i < 60 * 180 && !sawLose; ++i) {
    game.runner->Step();
    GameManager* flow = game.runner->Game();
    if (!flow || flow->CurrentState() != GameState::ResultWait) continue;
    const UIResult* result = flow->m_UiResult.Get();
    ASSERT_NE(result, nullptr);
    const auto* lose = result->m_UiLose->Owner().GetComponent<engine::CanvasGroup>();
    const auto* win = result->m_UiWin->Owner().GetComponent<engine::CanvasGroup>();
    EXPECT_FLOAT_EQ(lose->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(win->Alpha(), 0.0f);
    sawLose = true;
  }
  ASSERT_TRUE(sawLose);
  const RaceRecord race = game.runner->RunRace();
  ASSERT_EQ(race.winner, BridgePasser::Com1) << race.Line();
  EXPECT_EQ(race.playerLevel, 1);
  EXPECT_EQ(SaveText(), R"({"stage_id":1,"stage_clear_count":0,"stage_data":[],"once":false,)"
                        R"("isFirstClear":false})");
  EXPECT_EQ(game.runner->RunRace().stage, 1);
}

TEST_F(WholeRaceTest, SavedStageBeyondTheLastResumesAtTheLast) {
  WriteSave(R"({"stage_id":99,"stage_clear_count":3,"stage_data":[],"once":false,)"
            R"("isFirstClear":false})");
  Game game(Idle());
  const RaceRecord race = game.runner->RunRace();
  ASSERT_TRUE(race.Finished()) << race.Line();
  const int last = GameParam::Instance()->StageMax();
  EXPECT_EQ(last, ShippedStageCount());
  EXPECT_EQ(race.stage, last);
  // A lost race writes the stage it played.
  EXPECT_NE(SaveText().find("\"stage_id\":" + std::to_string(last) + ","), std::string::npos)
      << SaveText();
}

// A save that names no playable stage (the key missing, 0 or below) must not stop every launch
// on the cover: the race starts where a new save would, and the rest of the record is kept.
TEST_F(WholeRaceTest, SavedStageBelowTheFirstStartsAtTheStartStage) {
  const char* saves[] = {
      R"({"stage_clear_count":3,"stage_data":[],"once":false,"isFirstClear":false})",
      R"({"stage_id":0,"stage_clear_count":3,"stage_data":[],"once":false,"isFirstClear":false})",
      R"({"stage_id":-2,"stage_clear_count":3,"stage_data":[],"once":false,"isFirstClear":false})",
  };
  for (const char* save : saves) {
    WriteSave(save);
    engine::LogCapture log;
    Game game(Idle());
    const RaceRecord race = game.runner->RunRace();
    ASSERT_TRUE(race.Finished()) << save << ": " << race.Line();
    EXPECT_EQ(race.stage, 1) << save;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, (dir / "savedata.json").string()), 1) << save;
    EXPECT_EQ(SaveText(), R"({"stage_id":1,"stage_clear_count":3,"stage_data":[],"once":false,)"
                          R"("isFirstClear":false})")
        << save;
  }
}

// A stage that does not exist stops the flow before the race, and says which stage it was.
TEST_F(WholeRaceTest, AStageWithoutSettingsStopsWithAnError) {
  autoplay::RunnerOptions options = Idle();
  options.debugStage = 99;
  engine::LogCapture log;
  Game game(options);
  const RaceRecord race = game.runner->RunRace();
  EXPECT_EQ(race.fault, "data file Stages/StageList: has no stage 99") << race.Line();
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "No stage settings for stage 99"), 1);
}

// A level table that is missing or broken leaves no race to play: the run stops with the file and
// the fault, and the player sees them on a screen over the cover instead of a black one.
TEST_F(WholeRaceTest, ATableThatLeavesNothingToPlayShowsTheErrorScreen) {
  struct Case {
    const char* file;
    const char* text;  // null: removed
    const char* fault;
  };
  const Case cases[] = {
      {"DataTable/StepDataTable", nullptr, "missing"},
      {"DataTable/PowerDataTable", R"({"Elements": [{"Level": "one"}]})",
       "/Elements/0/Level: expected an integer, found string"},
  };
  for (const auto& c : cases) {
    TempFolder assets;
    fs::copy(engine::Resources::AssetsDir(), assets.Path(), fs::copy_options::recursive);
    const fs::path file = assets.Path() / (std::string(c.file) + ".json");
    fs::remove(file);
    if (c.text) std::ofstream(file) << c.text;
    testsupport::AssetsDirGuard guard(assets.Path());
    Game game(Idle());
    const RaceRecord race = game.runner->RunRace();
    const std::string named = std::string(c.file) + ": " + c.fault;
    EXPECT_EQ(race.fault, "data file " + named) << race.Line();
    engine::WorldScope scope(game.world);
    game.world.RunFrames(1);  // the screen comes up on the frame after the fault
    const auto* screen = game.world.FindObjectOfType<content::DataFaultScreen>();
    ASSERT_NE(screen, nullptr) << c.file;
    EXPECT_TRUE(screen->Shown()) << c.file;
    const engine::RichTextLabel* detail = screen->m_Detail.Get();
    ASSERT_NE(detail, nullptr) << c.file;
    std::string shown = detail->Text();
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    EXPECT_EQ(shown, named) << c.file;
    EXPECT_TRUE(detail->Owner().ActiveInHierarchy()) << c.file;
  }
}

TEST_F(WholeRaceTest, DebugStageOverridesTheSaveOnce) {
  WriteSave(R"({"stage_id":3,"stage_clear_count":2,"stage_data":[],"once":false,)"
            R"("isFirstClear":false})");
  autoplay::RunnerOptions options = Idle(2);
  options.debugStage = 5;
  Game game(options);
  const RaceRecord first = game.runner->RunRace();
  ASSERT_TRUE(first.Finished()) << first.Line();
  EXPECT_EQ(first.stage, 5);
  EXPECT_FALSE(GameParam::Instance()->IsDebugStage());
  EXPECT_NE(SaveText().find(R"("stage_id":5,)"), std::string::npos) << SaveText();

  // The choice is spent: the next race follows the save again, which now says 5; moving the
  // save shows that the debug choice is not what decides any more.
  GameParam::Instance()->SetCurrentStage(2);
  const RaceRecord second = game.runner->RunRace();
  EXPECT_EQ(second.stage, 5);
}

TEST_F(WholeRaceTest, FirstWinOfTheLastStageSendsTheLevelEventOnceToBoth) {
  const int last = ShippedStageCount();
  autoplay::RunnerOptions options = Winner();
  options.debugStage = last;
  auto game = std::make_unique<Game>(options);
  const RaceRecord race = game->runner->RunRace();
  ASSERT_EQ(race.winner, BridgePasser::Player) << race.Line();
  ASSERT_EQ(race.stage, last);
  const auto events = Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["sdk"], "social");
  EXPECT_EQ(events[0]["event"], "fb_mobile_level_achieved");
  EXPECT_EQ(events[0]["params"], nlohmann::json({{"fb_level", "0"}}));
  EXPECT_EQ(events[1]["sdk"], "attribution");
  EXPECT_EQ(events[1]["event"], "af_level_achieved");
  EXPECT_EQ(events[1]["params"], nlohmann::json({{"af_level", "0"}, {"af_score", "0"}}));
  const std::string save = SaveText();
  EXPECT_NE(save.find(R"("once":true,"isFirstClear":true})"), std::string::npos) << save;

  // The last stage won again, in this run and in a later one on the same save: nothing more.
  autoplay::ChooseDebugStage(last);
  const RaceRecord again = game->runner->RunRace();
  ASSERT_EQ(again.winner, BridgePasser::Player) << again.Line();
  ASSERT_EQ(again.stage, last);
  EXPECT_EQ(Events().size(), 2u);

  game.reset();  // one program run ends, another starts on the same save
  Game later(options);
  const RaceRecord third = later.runner->RunRace();
  ASSERT_EQ(third.winner, BridgePasser::Player) << third.Line();
  EXPECT_EQ(Events().size(), 2u);
}

// The event goes out once per save: a game that cannot save would send it again on every launch.
// And an analytics log that is not a file costs that event only, never the race's progress.
TEST_F(WholeRaceTest, TheLevelEventNeverCostsOrOutrunsTheSave) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> plant;
    bool saved;
  };
  const Case cases[] = {
      {"the data folder locked by another game", [](const fs::path&) {}, false},
      {"a FIFO as the analytics log",
       [](const fs::path& d) { ::mkfifo((d / "analytics_events.jsonl").c_str(), 0600); }, true},
  };
  for (const auto& c : cases) {
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
    c.plant(dir);
    const int other = c.saved ? -1 : ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (!c.saved) {
      ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0) << c.name;
    }
    autoplay::RunnerOptions options = Winner();
    options.debugStage = ShippedStageCount();
    engine::LogCapture log;
    {
      Game game(options);
      const RaceRecord race = game.runner->RunRace();
      ASSERT_EQ(race.winner, BridgePasser::Player) << c.name << ": " << race.Line();
    }
    if (other >= 0) ::close(other);
    if (c.saved) {
      EXPECT_NE(SaveText().find(R"("once":true,"isFirstClear":true})"), std::string::npos)
          << c.name << ": " << SaveText();
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "analytics_events.jsonl")) << c.name;
    } else {
      EXPECT_FALSE(fs::exists(dir / "savedata.json")) << c.name;
      EXPECT_TRUE(Events().empty()) << c.name;
    }
  }
}

TEST_F(WholeRaceTest, SameSeedGivesTheSameRaces) {
  auto lines = [this] {
    // A fresh data folder each time: the records and ghosts of the first run would change
    // which races set a best.
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
    autoplay::RunnerOptions options;
    options.races = 4;
    options.seed = 11;
    Game game(options);
    std::vector<std::string> out;
    for (int i = 0; i < options.races; ++i) out.push_back(game.runner->RunRace().Line());
    return out;
  };
  const auto first = lines();
  EXPECT_EQ(first, lines());
  for (const auto& line : first) EXPECT_NE(line.find("winner"), std::string::npos) << line;
}

}  // namespace

namespace {
using namespace race_test;

// The bot at its default skill plays to win but not perfectly: over a run of first-stage races
// it wins most, and the computer takes some.
// On the last stage, the hardest: the first is nearly free.
TEST_F(WholeRaceTest, TheDefaultBotWinsMostButNotAll) {
  autoplay::RunnerOptions options;
  options.seed = 1;
  Game game(options);
  const int last = StageSettings::StageSettingsDataList::Shipped()->StageMax();
  int player = 0, computer = 0;
  for (int i = 0; i < 30; ++i) {
    autoplay::ChooseDebugStage(last);
    const autoplay::RaceRecord race = game.runner->RunRace();
    ASSERT_TRUE(race.Finished()) << race.Line();
    (*race.winner == GameDefine::BridgePasser::Player ? player : computer) += 1;
  }
  EXPECT_GT(player, 15);
  EXPECT_GT(computer, 0);
}

}  // namespace
