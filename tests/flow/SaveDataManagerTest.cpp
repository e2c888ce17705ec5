// The save file on disk: what a load makes of missing, empty and damaged files, the exact bytes a
// save writes, and that a failed or interrupted write never costs the previous save.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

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
    SaveDataManager::ResetRunStatus();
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

TEST_F(SaveDataManagerTest, MissingOrEmptyFilesGiveAFreshRecordQuietly) {
  for (const std::optional<std::string>& bytes : {std::optional<std::string>{}, {""}}) {
    std::error_code ec;
    fs::remove(SavePath(), ec);
    if (bytes) WriteSave(*bytes);
    engine::LogCapture log;
    manager_->LoadSaveData();
    ASSERT_NE(manager_->SaveData(), nullptr);
    EXPECT_EQ(*manager_->SaveData(), SaveData{});
    EXPECT_TRUE(manager_->IsNewData());
    EXPECT_TRUE(manager_->IsLoaded());
    EXPECT_FALSE(manager_->IsLoading());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  }
}

// A save that is not a record is kept beside it before anything replaces it, with its readable
// fields carried over where it is still a JSON object.
TEST_F(SaveDataManagerTest, BrokenFilesAreMovedAsideAndKeepTheirGoodFields) {
  struct Case {
    const char* name;
    std::string bytes;
    SaveData expected;
  };
  const std::string valid = R"({"stage_id":3,"stage_clear_count":2,"stage_data":[],"once":false})";
  SaveData mistyped;
  mistyped.stage_id = 3;
  mistyped.stage_clear_count = 40;
  mistyped.stage_data = {{1, 40, 0}};
  const std::string utf16 = [&] {
    std::string out = "\xff\xfe";
    for (char c : valid) out += std::string{c, '\0'};
    return out;
  }();
  const Case cases[] = {
      {"one mistyped field",
       R"({"stage_id":3,"stage_clear_count":40,"stage_data":[{"stageId":1,"clear_count":40,)"
       R"("high_score":0},{"stageId":"2"}],"once":1})",
       mistyped},
      {"broken", "{stage_id:3}", {}},
      {"truncated", valid.substr(0, valid.size() / 2), {}},
      {"wrongly typed", R"({"stage_id":"3"})", {}},
      {"not an object", "[3]", {}},
      {"utf-16", utf16, {}},
      {"binary", std::string("\xff\xfe\0\x01", 4), {}},
      {"too large", std::string(SaveDataManager::kMaxSaveBytes + 1, ' '), {}},
  };
  for (const auto& c : cases) {
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
    WriteSave(c.bytes);
    engine::LogCapture log;
    manager_->LoadSaveData();
    ASSERT_NE(manager_->SaveData(), nullptr) << c.name;
    EXPECT_EQ(*manager_->SaveData(), c.expected) << c.name;
    EXPECT_EQ(manager_->IsNewData(), c.expected == SaveData{}) << c.name;
    ASSERT_EQ(log.Count(LogLevel::Warning, SavePath().string()), 1) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "moved it to " + SavePath().string() + ".broken-"))
        << c.name;

    // What was kept of it is on disk at once: a run killed before its first save loses none.
    const bool mended = c.expected != SaveData{};
    EXPECT_EQ(ReadSave(), mended ? std::optional(c.expected.ToJson()) : std::nullopt) << c.name;
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dir_))
      if (entry.path() != SavePath()) aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u) << c.name;
    std::ifstream in(aside[0], std::ios::binary);
    std::ostringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), c.bytes) << c.name;

    // The next save writes beside the kept copy instead of over it.
    ASSERT_TRUE(manager_->SaveCurrentProgress()) << c.name;
    EXPECT_TRUE(fs::exists(aside[0])) << c.name;
  }
}

TEST_F(SaveDataManagerTest, TwoBrokenFilesInOneSecondAreBothKept) {
  for (const char* bytes : {"{", "[]"}) {
    WriteSave(bytes);
    manager_->LoadSaveData();
  }
  int kept = 0;
  for (const auto& entry : fs::directory_iterator(dir_))
    kept += entry.path().filename().string().starts_with("savedata.json.broken-");
  EXPECT_EQ(kept, 2);
}

// Runs `body` in a child process as the unprivileged user `kNobody`, in `dir` (handed over to
// that user) as the working folder, so that no folder above it need be open to that user. The
// child's failures are printed by the test framework as they happen. Empty when the child ran;
// otherwise why the user could not be taken on here.
constexpr uid_t kNobody = 65534;

std::string RunAsNobody(const fs::path& dir, const std::function<void()>& body, int& status) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return std::string("pipe: ") + std::strerror(errno);
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return std::string("fork: ") + std::strerror(errno);
  if (pid == 0) {
    ::close(pipeFds[0]);
    const auto refuse = [&](const char* step) {
      const std::string why = std::string(step) + ": " + std::strerror(errno);
      (void)!::write(pipeFds[1], why.data(), why.size());
      ::_exit(77);
    };
    if (::chown(dir.c_str(), kNobody, kNobody) != 0) refuse("chown");
    if (::chdir(dir.c_str()) != 0) refuse("chdir");
    if (::setgroups(0, nullptr) != 0) refuse("setgroups");
    if (::setresgid(kNobody, kNobody, kNobody) != 0) refuse("setresgid");
    if (::setresuid(kNobody, kNobody, kNobody) != 0) refuse("setresuid");
    ::close(pipeFds[1]);
    // Nothing may leave the child: the framework would go on running tests in it.
    int code = 0;
    try {
      body();
      code = ::testing::Test::HasFailure() ? 1 : 0;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "as user %u: %s\n", unsigned{kNobody}, e.what());
      code = 2;
    }
    std::fflush(nullptr);
    ::_exit(code);
  }
  ::close(pipeFds[1]);
  std::string why;
  char buffer[256];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    why.append(buffer, static_cast<size_t>(n));
  ::close(pipeFds[0]);
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77 && !why.empty()) return why;
  return {};
}

// A save that cannot be read may be perfectly good: it is never replaced, and the run says that
// its progress will not be kept.
TEST_F(SaveDataManagerTest, AFileThatCannotBeReadIsNeverReplaced) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
  };
  const Case cases[] = {
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "not a regular file"},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "not a regular file"},
      {"a directory", [](const fs::path& p) { fs::create_directory(p); }, "is a directory"},
      {"no permission",
       [](const fs::path& p) {
         std::ofstream(p) << kFresh;
         fs::permissions(p, fs::perms::none);
       },
       "Permission denied"},
  };
  // `save` is the save file as the manager names it.
  const auto check = [&](const Case& c, const fs::path& save) {
    manager_ = world_.CreateObject("SaveDataManager")->AddComponent<SaveDataManager>();
    std::error_code ec;
    fs::remove_all(save, ec);
    c.make(save);
    const auto before = fs::symlink_status(save).type();

    engine::LogCapture log;
    manager_->LoadSaveData();
    EXPECT_EQ(*manager_->SaveData(), SaveData{}) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, save.string())) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.reason)) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "will not be kept")) << c.name;
    EXPECT_FALSE(manager_->NotSavingReason().empty()) << c.name;

    EXPECT_FALSE(manager_->SaveCurrentProgress()) << c.name;
    EXPECT_EQ(fs::symlink_status(save).type(), before) << c.name;
    EXPECT_TRUE(SaveDataManager::RunStatus().lastFailed) << c.name;
    fs::permissions(save, fs::perms::owner_all, ec);
    if (before == fs::file_type::regular) {
      std::ifstream in(save, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kFresh) << c.name;
    }
  };
  for (const auto& c : cases) {
    world_.Destroy(&manager_->Owner());
    world_.RunFrames(1);
    // Root reads any file: the unreadable save is made and loaded by an unprivileged user.
    if (std::string(c.name) == "no permission" && ::geteuid() == 0) {
      // What the earlier cases left there belongs to root.
      std::error_code ec;
      fs::remove_all(SavePath(), ec);
      int status = 0;
      const std::string refused = RunAsNobody(
          dir_,
          [&] {
            engine::Paths::SetPersistentDataPath(".");
            check(c, fs::path(".") / "savedata.json");
          },
          status);
      manager_ = world_.CreateObject("SaveDataManager")->AddComponent<SaveDataManager>();
      if (!refused.empty())
        GTEST_SKIP() << "running as root, and user " << kNobody << " cannot be taken on ("
                     << refused << "), so no file is unreadable here";
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << c.name << ": as user " << kNobody << ", status " << status << " (failures above)";
      continue;
    }
    check(c, SavePath());
  }
}

// Values no game writes are mended with a warning, keeping all that can be kept; the file is
// not moved aside for them.
TEST_F(SaveDataManagerTest, ImpossibleValuesAreMendedWithAWarning) {
  struct Case {
    const char* name;
    const char* stored;
    const char* mended;  // the record written back
    const char* warning;
  };
  const Case cases[] = {
      {"negative total", R"({"stage_id":2,"stage_clear_count":-5,"stage_data":[]})",
       R"({"stage_id":2,"stage_clear_count":0,"stage_data":[],"once":false,"isFirstClear":false})",
       "stage_clear_count -5 made 0"},
      {"negative stage count",
       R"({"stage_clear_count":4,"stage_data":[{"stageId":1,"clear_count":-1,"high_score":3}]})",
       R"({"stage_id":0,"stage_clear_count":4,"stage_data":[{"stageId":1,"clear_count":0,)"
       R"("high_score":3}],"once":false,"isFirstClear":false})",
       "stage 1 clear_count -1 made 0"},
      {"one stage twice",
       R"({"stage_clear_count":9,"stage_data":[{"stageId":2,"clear_count":3,"high_score":1},)"
       R"({"stageId":1,"clear_count":1,"high_score":0},)"
       R"({"stageId":2,"clear_count":2147483647,"high_score":7}],"once":true})",
       R"({"stage_id":0,"stage_clear_count":9,"stage_data":[{"stageId":2,)"
       R"("clear_count":2147483647,"high_score":7},{"stageId":1,"clear_count":1,"high_score":0}],)"
       R"("once":true,"isFirstClear":false})",
       "stage 2 listed twice, merged"},
  };
  for (const auto& c : cases) {
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
    WriteSave(c.stored);
    engine::LogCapture log;
    manager_->LoadSaveData();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, SavePath().string())) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning)) << c.name;
    EXPECT_FALSE(manager_->IsNewData()) << c.name;
    ASSERT_TRUE(manager_->SaveCurrentProgress()) << c.name;
    EXPECT_EQ(ReadSave(), c.mended) << c.name;
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++files;
    EXPECT_EQ(files, 1) << c.name << ": nothing is moved aside";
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
  EXPECT_FALSE(SaveDataManager::RunStatus().lastFailed);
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
  int temporary = 0;
  for (const auto& entry : fs::directory_iterator(dir_))
    temporary += entry.path().filename().string().starts_with("savedata.json.tmp-");
  EXPECT_EQ(temporary, 1);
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

  // A full disk, in a child so that the file size limit stays there.
  const auto child = [this] {
    const rlimit limit{10, 10};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, SIG_IGN);
    engine::LogCapture log;
    const bool saved = manager_->SaveCurrentProgress();
    const bool named =
        log.Contains(LogLevel::Error, SavePath().string()) &&
        log.Contains(LogLevel::Error, "temporary file " + SavePath().string() + ".tmp-") &&
        log.Contains(LogLevel::Error, "File too large");
    const bool kept = manager_->SaveData()->stage_id == 9;
    ::_exit(!saved && named && kept && SaveDataManager::RunStatus().lastFailed ? 7 : 1);
  };
  EXPECT_EXIT(child(), ::testing::ExitedWithCode(7), "");
  EXPECT_EQ(ReadSave(), kFresh);
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path(), SavePath()) << "left behind";
}

// The temporary file is the save's own: a link planted at any name it used to have is not
// followed, and the written save is private.
TEST_F(SaveDataManagerTest, ThePlantedTemporaryNameIsNotFollowed) {
  const fs::path victim = dir_ / "victim";
  std::ofstream(victim) << "someone else's file";
  fs::create_symlink(victim, dir_ / "savedata.json.tmp");
  fs::create_directory(dir_ / "savedata.json.tmp-XXXXXX");
  manager_->LoadSaveData();
  ASSERT_TRUE(manager_->SaveCurrentProgress());
  EXPECT_EQ(ReadSave(), kFresh);
  std::ifstream in(victim);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "someone else's file");
  EXPECT_EQ(fs::status(SavePath()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SaveDataManagerTest, AReplaceThatFailsNamesTheSave) {
  manager_->LoadSaveData();
  fs::create_directory(SavePath());
  fs::create_directory(SavePath() / "inside");  // rename cannot replace a non-empty directory
  engine::LogCapture log;
  EXPECT_FALSE(manager_->SaveCurrentProgress());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Save file " + SavePath().string() +
                                                " could not be written: Is a directory"));
}

// One game per data folder writes the save: a second one on the same folder plays on without
// saving, and says so.
TEST_F(SaveDataManagerTest, ASecondGameOnTheFolderDoesNotSave) {
  const int other = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  WriteSave(R"({"stage_id":4})");
  engine::LogCapture log;
  manager_->LoadSaveData();
  EXPECT_EQ(manager_->SaveData()->stage_id, 4);  // the progress is still shown
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "in use by another running game"));
  manager_->SaveData()->stage_id = 6;
  EXPECT_FALSE(manager_->SaveCurrentProgress());
  EXPECT_EQ(ReadSave(), R"({"stage_id":4})");
  ::close(other);
}

// A folder that cannot be opened cannot be locked, and a save without the lock could tear the
// file under another game: such a run plays without saving, as the second game does.
TEST_F(SaveDataManagerTest, AFolderThatCannotBeLockedIsNotSavedInto) {
  const auto body = [] {
    fs::create_directory("data");
    fs::permissions("data", fs::perms::owner_write | fs::perms::owner_exec);  // 0300
    engine::Paths::SetPersistentDataPath("data");
    engine::World world;
    auto* manager = world.CreateObject("SaveDataManager")->AddComponent<SaveDataManager>();
    engine::LogCapture log;
    manager->LoadSaveData();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Data folder data cannot be locked"));
    EXPECT_FALSE(manager->NotSavingReason().empty());
    EXPECT_FALSE(manager->SaveCurrentProgress());
    fs::permissions("data", fs::perms::owner_all);
    EXPECT_FALSE(fs::exists("data/savedata.json"));
  };
  if (::geteuid() != 0) {
    const fs::path cwd = fs::current_path();
    fs::current_path(dir_);
    body();
    fs::current_path(cwd);
    return;
  }
  // Root opens any folder: the unopenable one is made and used by an unprivileged user.
  int status = 0;
  const std::string refused = RunAsNobody(dir_, body, status);
  if (!refused.empty())
    GTEST_SKIP() << "running as root, and user " << kNobody << " cannot be taken on (" << refused
                 << ")";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// What killed writers left is removed by the game that holds the folder, never by a second one
// (whose temporary files may be those of the first, mid-write).
TEST_F(SaveDataManagerTest, TemporaryFilesOfKilledWritesAreRemovedUnderTheLock) {
  for (const bool held : {true, false}) {
    const char* left[] = {"savedata.json.tmp-Ab12Cd", "playersettings.json.tmp-xyz789"};
    for (const char* name : left) std::ofstream(dir_ / name) << "{";
    const int other = held ? ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY) : -1;
    if (held) {
      ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    }
    world_.Destroy(&manager_->Owner());
    world_.RunFrames(1);
    manager_ = world_.CreateObject("SaveDataManager")->AddComponent<SaveDataManager>();
    manager_->LoadSaveData();
    for (const char* name : left) EXPECT_EQ(fs::exists(dir_ / name), held) << name;
    if (other >= 0) ::close(other);
  }
}

TEST_F(SaveDataManagerTest, TheFolderStaysLockedWhileTheManagerLives) {
  manager_->LoadSaveData();
  const int other = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(other, 0);
  EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
  world_.Destroy(&manager_->Owner());
  world_.RunFrames(1);
  EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  ::close(other);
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

// The browser copies the data folder out to its storage on this signal: a save that never
// reached the disk must not send it, a finished one must.
TEST_F(SaveDataManagerTest, OnlyFinishedSavesAnnounceTheWrite) {
  int written = 0;
  engine::Paths::SetWrittenHook([&written] { ++written; });
  manager_->LoadSaveData();
  ASSERT_TRUE(manager_->SaveCurrentProgress());
  EXPECT_EQ(written, 1);

  // A file where the data directory should be: the save cannot be written.
  std::ofstream(dir_ / "blocker") << "a file where the data directory should be";
  engine::Paths::SetPersistentDataPath((dir_ / "blocker" / "data").string());
  engine::LogCapture log;
  EXPECT_FALSE(manager_->SaveCurrentProgress());
  EXPECT_EQ(written, 1);
  engine::Paths::SetWrittenHook(nullptr);
}
