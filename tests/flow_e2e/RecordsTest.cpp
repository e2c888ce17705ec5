// Best times and the ghost over whole races: a ghost only shows, the run it replays is where the
// top was, and only a faster win replaces it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "course/Stage.h"
#include "engine/render/InterpolatedBody.h"
#include "feedback/PlayerSettings.h"
#include "flow/GameManager.h"
#include "flow_e2e/RaceWorld.h"
#include "records/GhostTop.h"
#include "records/RaceRecordKeeper.h"
#include "records/RecordStore.h"
#include "tops/SpinningTopPlayer.h"

namespace {
using namespace race_test;
using autoplay::RaceRecord;

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The race itself, whatever it did to the records.
std::string WithoutBest(RaceRecord race) {
  race.newBest.reset();
  return race.Line();
}

class RecordsTest : public FreshDataDir {
 protected:
  static autoplay::RunnerOptions StageOne() {
    autoplay::RunnerOptions o = Winner();
    o.debugStage = 1;
    return o;
  }
  // The first race of a fresh run on stage 1, and the ghost file it left.
  static void RecordFirstRace(std::string& line, std::string& ghost) {
    TempFolder other;
    const std::string previous = engine::Paths::PersistentDataPath();
    engine::Paths::SetPersistentDataPath(other.Path().string());
    {
      Game game(StageOne());
      const RaceRecord race = game.runner->RunRace();
      ASSERT_EQ(race.winner, GameDefine::BridgePasser::Player) << race.Line();
      EXPECT_TRUE(race.newBest) << race.Line();
      line = WithoutBest(race);
      ghost = Bytes(other.Path() / "ghost_1.bin");
    }
    engine::Paths::SetPersistentDataPath(previous);
    ASSERT_FALSE(ghost.empty());
  }
};

// The same seed races the same race again: its ghost must ride along with the player's top, and
// the race must not change with it there.
TEST_F(RecordsTest, TheGhostReplaysTheRunAndChangesNothing) {
  std::string line, ghost;
  ASSERT_NO_FATAL_FAILURE(RecordFirstRace(line, ghost));
  const auto plant = [&] {
    std::ofstream(dir / "ghost_1.bin", std::ios::binary) << ghost;
    std::ofstream(dir / "records.json") << R"({"stages":{"1":{"best_time":1.0,"races":1}}})";
  };
  plant();
  {
    Game game(StageOne());
    const RaceRecord race = game.runner->RunRace();
    EXPECT_EQ(race.Line(), line);
    EXPECT_FALSE(race.newBest);
  }
  // Not faster than the best: the ghost stays, and so does the best.
  EXPECT_EQ(Bytes(dir / "ghost_1.bin"), ghost);
  EXPECT_EQ(Bytes(dir / "records.json"), R"({"stages":{"1":{"best_time":1.0,"races":2}}})");

  plant();
  Game game(StageOne());
  game.runner->Boot();
  int compared = 0;
  float worst = 0;
  for (int i = 0; i < 60 * 120; ++i) {
    game.runner->Step();
    GameManager* flow = game.runner->Game();
    if (!flow || flow->CurrentState() != GameManager::GameState::GameWait) {
      if (compared > 0) break;
      continue;
    }
    const RaceRecordKeeper* keeper = RaceRecordKeeper::InstanceIn(game.world);
    ASSERT_NE(keeper, nullptr);
    ASSERT_NE(keeper->Ghost(), nullptr);
    const GhostTop* top = keeper->m_Ghost.Get();
    ASSERT_TRUE(top && top->Owner().ActiveInHierarchy());
    const engine::Vec3 player =
        engine::InterpolatedBody::DrawnPositionOf(flow->m_Stage->Player()->GetTransform());
    worst = std::max(worst, glm::distance(top->GetTransform().Position(), player));
    ++compared;
    if (compared == 300) {
      // The pause screen's switch hides it at once and brings it back where it belongs.
      PlayerSettings* settings = PlayerSettings::InstanceIn(game.world);
      settings->SetGhostOn(false);
      game.runner->Step();
      EXPECT_FALSE(top->Owner().ActiveInHierarchy());
      settings->SetGhostOn(true);
    }
  }
  EXPECT_GT(compared, 600);
  // Within the way a top travels in a physics step or two.
  EXPECT_LT(worst, 0.5f);
}

TEST_F(RecordsTest, AFasterWinReplacesTheBestAndTheGhost) {
  std::string line, ghost;
  ASSERT_NO_FATAL_FAILURE(RecordFirstRace(line, ghost));
  GhostRun old;
  old.Begin(1, 0.04f);
  old.Add({});
  std::ofstream(dir / "ghost_1.bin", std::ios::binary) << old.Encode();
  std::ofstream(dir / "records.json") << R"({"stages":{"1":{"best_time":3000,"races":4}}})";
  const std::string save =
      R"({"stage_id":1,"stage_clear_count":0,"stage_data":[],"once":false,"isFirstClear":false})";
  WriteSave(save);

  Game game(StageOne());
  const RaceRecord race = game.runner->RunRace();
  EXPECT_EQ(WithoutBest(race), line);
  ASSERT_TRUE(race.newBest);
  EXPECT_NE(race.Line().find(fmt::format(", new best {:.3f} s", *race.newBest)), std::string::npos);
  EXPECT_EQ(Bytes(dir / "ghost_1.bin"), ghost);
  // The save is the game's as ever: the records live beside it.
  EXPECT_NE(SaveText().find(R"("stage_data":[{"stageId":1,)"), std::string::npos) << SaveText();
  const auto records = Bytes(dir / "records.json");
  EXPECT_NE(records.find("\"races\":5"), std::string::npos) << records;
  EXPECT_EQ(records.find("3000"), std::string::npos) << records;
}

}  // namespace

namespace {
// Another game holds the data folder: this one plays and shows its records but writes no file.
TEST_F(RecordsTest, ASecondGameOnTheFolderWritesNoRecords) {
  const int lock = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
  {
    Game game(StageOne());
    const RaceRecord race = game.runner->RunRace();
    ASSERT_EQ(race.winner, GameDefine::BridgePasser::Player) << race.Line();
    EXPECT_TRUE(race.newBest);
  }
  ::close(lock);
  EXPECT_FALSE(fs::exists(dir / "records.json"));
  EXPECT_FALSE(fs::exists(dir / "ghost_1.bin"));
}
}  // namespace
