// The save file on disk: what a load makes of missing, empty and damaged files, the exact bytes a
// save writes, and that a failed or interrupted write never costs the previous save.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "flow/SaveDataManager.h"
#include "support/TempFolder.h"

namespace {
namespace fs = std::filesystem;
using Common::SaveManagment::SaveDataManager;
using engine::LogLevel;

constexpr const char* kFresh =
    R"({"stage_id":0,"stage_clear_count":0,"stage_data":[],"once":false,"isFirstClear":false})";

class SaveDataManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.Path().empty());
    dir_ = folder_.Path();
    previousPath_ = engine::Paths::PersistentDataPath();
    engine::Paths::SetPersistentDataPath(dir_.string());
    manager_ = world_.CreateObject("SaveDataManager")->AddComponent<SaveDataManager>();
  }
  void TearDown() override {
    SaveDataManager::s_BeforeReplaceForTesting = nullptr;
    engine::Paths::SetPersistentDataPath(previousPath_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  fs::path SavePath() const { return dir_ / "savedata.json"; }
  void WriteSave(const std::string& bytes) const {
    std::ofstream(SavePath(), std::ios::binary) << bytes;
  }
  std::optional<std::string> ReadSave() const {
    std::ifstream in(SavePath(), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  TempFolder folder_;
  fs::path dir_;
  std::string previousPath_;
  engine::World world_;
  SaveDataManager* manager_ = nullptr;
};

TEST_F(SaveDataManagerTest, NothingIsLoadedBeforeTheFirstLoad) {
  EXPECT_EQ(manager_->SaveData(), nullptr);
  EXPECT_FALSE(manager_->IsLoaded());
  EXPECT_FALSE(manager_->IsLoading());
  EXPECT_FALSE(manager_->IsNewData());
}

TEST_F(SaveDataManagerTest, UnusableFilesGiveAFreshRecord) {
  struct Case {
    const char* name;
    std::optional<std::string> bytes;  // null: no file
    bool warns;
  };
  const std::string valid = R"({"stage_id":3,"stage_clear_count":2,"stage_data":[],"once":false})";
  const Case cases[] = {
      {"missing", std::nullopt, false},
      {"empty", "", false},
      {"broken", "{stage_id:3}", true},
      {"truncated", valid.substr(0, valid.size() / 2), true},
      {"wrongly typed", R"({"stage_id":"3"})", true},
      {"not an object", "[3]", true},
      {"binary", std::string("\xff\xfe\0\x01", 4), true},
  };
  for (const auto& c : cases) {
    std::error_code ec;
    fs::remove(SavePath(), ec);
    if (c.bytes) WriteSave(*c.bytes);
    engine::LogCapture log;
    manager_->LoadSaveData();
    ASSERT_NE(manager_->SaveData(), nullptr) << c.name;
    EXPECT_EQ(*manager_->SaveData(), SaveData{}) << c.name;
    EXPECT_TRUE(manager_->IsNewData()) << c.name;
    EXPECT_TRUE(manager_->IsLoaded()) << c.name;
    EXPECT_FALSE(manager_->IsLoading()) << c.name;
    EXPECT_EQ(log.Count(LogLevel::Warning, SavePath().string()), c.warns ? 1 : 0) << c.name;
  }
}

TEST_F(SaveDataManagerTest, AValidFileIsReadAndIsNotNewData) {
  WriteSave(R"({"stage_id":3,"stage_clear_count":2,"stage_data":[{"stageId":1,"clear_count":2,)"
            R"("high_score":0}],"once":true,"isFirstClear":true})");
  manager_->LoadSaveData();
  ASSERT_NE(manager_->SaveData(), nullptr);
  EXPECT_FALSE(manager_->IsNewData());
  EXPECT_EQ(manager_->SaveData()->stage_id, 3);
  EXPECT_EQ(manager_->SaveData()->GetClearCount(1), 2);
  EXPECT_TRUE(manager_->SaveData()->once);
}

TEST_F(SaveDataManagerTest, SavesWriteTheRecordAsOneLine) {
  manager_->LoadSaveData();
  ASSERT_TRUE(manager_->SaveCurrentProgress());
  EXPECT_EQ(ReadSave(), kFresh);
  EXPECT_FALSE(manager_->IsNewData());

  SaveData& s = *manager_->SaveData();
  s.WriteStageClear(1, 2, 0);
  s.stage_id = 2;
  ASSERT_TRUE(manager_->SaveCurrentProgress());
  EXPECT_EQ(ReadSave(),
            R"({"stage_id":2,"stage_clear_count":1,"stage_data":[{"stageId":1,"clear_count":1,)"
            R"("high_score":0}],"once":false,"isFirstClear":false})");
  EXPECT_FALSE(fs::exists(dir_ / "savedata.json.tmp"));

  manager_->LoadSaveData();
  EXPECT_EQ(manager_->SaveData()->stage_id, 2);
}

TEST_F(SaveDataManagerTest, ABrokenFileIsReplacedByTheNextSave) {
  WriteSave("{\"stage_id\":");
  manager_->LoadSaveData();
  manager_->SaveData()->stage_id = 5;
  ASSERT_TRUE(manager_->SaveCurrentProgress());
  EXPECT_EQ(ReadSave()->substr(0, 14), R"({"stage_id":5,)");
}

TEST_F(SaveDataManagerTest, AWriterKilledBeforeTheRenameLeavesThePreviousSave) {
  manager_->LoadSaveData();
  manager_->SaveData()->stage_id = 1;
  ASSERT_TRUE(manager_->SaveCurrentProgress());
  const auto before = ReadSave();

  manager_->SaveData()->stage_id = 2;
  EXPECT_EXIT(
      {
        SaveDataManager::s_BeforeReplaceForTesting = [] { ::_exit(42); };
        manager_->SaveCurrentProgress();
      },
      ::testing::ExitedWithCode(42), "");
  EXPECT_EQ(ReadSave(), before);
  // The killed writer's temporary file is left behind; it is neither read nor in the way.
  EXPECT_TRUE(fs::exists(dir_ / "savedata.json.tmp"));
  manager_->LoadSaveData();
  EXPECT_EQ(manager_->SaveData()->stage_id, 1);
  manager_->SaveData()->stage_id = 2;
  ASSERT_TRUE(manager_->SaveCurrentProgress());
  EXPECT_EQ(ReadSave()->substr(0, 14), R"({"stage_id":2,)");
}

TEST_F(SaveDataManagerTest, AFailedWriteIsLoggedAndKeepsTheRecordAndTheOldSave) {
  manager_->LoadSaveData();
  ASSERT_TRUE(manager_->SaveCurrentProgress());
  manager_->SaveData()->stage_id = 9;
  manager_->SaveData()->WriteStageClear(9, 9, 0);  // makes IsNewData irrelevant below

  // A full disk: the temporary file lands on a device that accepts no data.
  fs::create_symlink("/dev/full", dir_ / "savedata.json.tmp");
  engine::LogCapture log;
  EXPECT_FALSE(manager_->SaveCurrentProgress());
  EXPECT_TRUE(log.Contains(LogLevel::Error, SavePath().string()));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "No space left on device"));
  EXPECT_EQ(ReadSave(), kFresh);
  EXPECT_EQ(manager_->SaveData()->stage_id, 9);
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "savedata.json.tmp")));
}

TEST_F(SaveDataManagerTest, ADirectoryThatCannotBeMadeIsLoggedAndTheRecordStaysNew) {
  std::ofstream(dir_ / "blocker") << "a file where the data directory should be";
  engine::Paths::SetPersistentDataPath((dir_ / "blocker" / "data").string());
  manager_->LoadSaveData();
  engine::LogCapture log;
  EXPECT_FALSE(manager_->SaveCurrentProgress());
  EXPECT_TRUE(log.Contains(LogLevel::Error, (dir_ / "blocker" / "data").string()));
  EXPECT_TRUE(manager_->IsNewData());
  EXPECT_NE(manager_->SaveData(), nullptr);
}

TEST_F(SaveDataManagerTest, AMissingDirectoryIsCreated) {
  engine::Paths::SetPersistentDataPath((dir_ / "first" / "launch").string());
  manager_->LoadSaveData();
  ASSERT_TRUE(manager_->SaveCurrentProgress());
  EXPECT_TRUE(fs::exists(dir_ / "first" / "launch" / "savedata.json"));
}

TEST_F(SaveDataManagerTest, SavingBeforeAnyLoadWritesNothing) {
  WriteSave(R"({"stage_id":4})");
  engine::LogCapture log;
  EXPECT_FALSE(manager_->SaveCurrentProgress());
  EXPECT_TRUE(log.Contains(LogLevel::Error, SavePath().string()));
  EXPECT_EQ(ReadSave(), R"({"stage_id":4})");
}

TEST_F(SaveDataManagerTest, LockCheckAndDelete) {
  EXPECT_TRUE(manager_->IsSaveFileLocked());  // no file
  WriteSave(kFresh);
  EXPECT_FALSE(manager_->IsSaveFileLocked());
  {
    const int fd = ::open(SavePath().c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_TRUE(manager_->IsSaveFileLocked());
    ::close(fd);
  }
  EXPECT_FALSE(manager_->IsSaveFileLocked());
  SaveDataManager::DeleteSaveData();
  EXPECT_FALSE(fs::exists(SavePath()));
}

}  // namespace
