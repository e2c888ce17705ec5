// The records and ghost files on disk: what a load makes of files that are not ours, and that
// an interrupted write never tears them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "records/RecordStore.h"
#include "support/TempFolder.h"

namespace {
namespace fs = std::filesystem;
using engine::LogLevel;

// Each test gets its own temporary folder, and the process-wide data path points there while it
// runs, so RecordsPath and GhostPath name files that no other test shares.
class RecordStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here ends SetUp before the path is redirected, and gtest then skips the test
    // body, so no store writes outside the temporary folder.
    ASSERT_FALSE(folder_.Path().empty());
    previousPath_ = engine::Paths::PersistentDataPath();
    engine::Paths::SetPersistentDataPath(folder_.Path().string());
  }
  void TearDown() override {
    // The hook is static and outlives any one store; left set, it would run inside a save of a
    // later test.
    RecordStore::s_BeforeReplaceForTesting = nullptr;
    engine::Paths::SetPersistentDataPath(previousPath_);
  }
  // A file that cannot be opened gives nullopt and an empty one gives "", so a comparison can tell
  // a missing file from an emptied one.
  static std::optional<std::string> Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  int CountNamed(const std::string& prefix) const {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder_.Path()))
      n += entry.path().filename().string().starts_with(prefix);
    return n;
  }
  // The first sample's z is the argument itself, so a test can tell which run it got back by
  // looking at At(0).
  static GhostRun Ghost(int stage, float z) {
    GhostRun run;
    run.Begin(stage, 0.04f);
    run.Add({engine::Vec3(0, 0, z), engine::Quat(1, 0, 0, 0), 1, 1});
    run.Add({engine::Vec3(0, 0, z + 1), engine::Quat(1, 0, 0, 0), 1, 2});
    return run;
  }

  testsupport::TempFolder folder_;
  std::string previousPath_;
};

using Plant = std::function<void(const fs::path&)>;
struct Unreadable {
  const char* name;
  Plant plant;
};
// These would hurt a load that simply opened the name: a FIFO blocks until a writer comes, and
// /dev/zero has no end. The linked records are valid, so following that link would show up as a
// race count of 3 instead of empty records.
const Unreadable kUnreadable[] = {
    {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    {"a link to a records file",
     [](const fs::path& p) {
       std::ofstream(p.string() + ".elsewhere") << R"({"stages":{"1":{"races":3}}})";
       fs::create_symlink(p.string() + ".elsewhere", p);
     }},
    {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
    {"a directory", [](const fs::path& p) { fs::create_directory(p); }},
};

TEST_F(RecordStoreTest, NoFileIsAQuietFreshStartAndTheRecordsAreWritten) {
  engine::LogCapture log;
  RecordStore store;
  store.LoadOnce();
  EXPECT_TRUE(store.Records().Empty());
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  store.Records().AddRace(1, true, 33.3);
  ASSERT_TRUE(store.Save());
  // A second store has only the disk to go by, so equality proves the round trip. 33.3 survives it
  // because the file keeps three decimals.
  RecordStore again;
  again.LoadOnce();
  EXPECT_EQ(again.Records(), store.Records());
}

// Not a records file, huge included: kept aside, and the run starts from empty records it may
// write.
TEST_F(RecordStoreTest, ABrokenOrHugeFileIsMovedAsideAndTheRunStartsEmpty) {
  // One text cut short, six bytes that are not JSON, and blanks one byte over the size limit. The
  // explicit length of 6 matches the bytes of the literal.
  for (const std::string& bytes : {std::string("{\"stages\":"), std::string("\x89PNG\r\n", 6),
                                   std::string(StageRecords::kMaxFileBytes + 1, ' ')}) {
    // Wiping the folder each round makes the count of exactly one moved file belong to this round.
    fs::remove_all(folder_.Path());
    fs::create_directories(folder_.Path());
    std::ofstream(RecordStore::RecordsPath(), std::ios::binary) << bytes;
    engine::LogCapture log;
    RecordStore store;
    store.LoadOnce();
    EXPECT_TRUE(store.Records().Empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "moved it to")) << bytes.size();
    EXPECT_EQ(CountNamed("records.json.broken-"), 1);
    // Moving the file away frees the name, so saving stays allowed, unlike after a file that
    // cannot be read.
    EXPECT_TRUE(store.Writes());
    store.Records().AddRace(2, false, 10);
    EXPECT_TRUE(store.Save());
  }
}

// Whatever sits at the name is left alone, and nothing is written over it this run.
TEST_F(RecordStoreTest, AFileThatCannotBeReadIsNeverReplaced) {
  for (const Unreadable& c : kUnreadable) {
    fs::remove_all(folder_.Path());
    fs::create_directories(folder_.Path());
    const fs::path path = RecordStore::RecordsPath();
    c.plant(path);
    // symlink_status looks at the link and not at its target, so a link swapped for a regular file
    // would be noticed below.
    const auto type = fs::symlink_status(path).type();
    engine::LogCapture log;
    RecordStore store;
    store.LoadOnce();
    EXPECT_TRUE(store.Records().Empty()) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot be read")) << c.name;
    store.Records().AddRace(1, true, 20);
    EXPECT_FALSE(store.Save()) << c.name;
    EXPECT_EQ(fs::symlink_status(path).type(), type) << c.name;
    EXPECT_EQ(CountNamed("records.json.broken-"), 0) << c.name;
  }
}

TEST_F(RecordStoreTest, AKilledWriteNeverTearsTheRecords) {
  RecordStore store;
  store.LoadOnce();
  store.Records().AddRace(1, true, 50);
  ASSERT_TRUE(store.Save());
  const auto before = Read(RecordStore::RecordsPath());
  // The faster 40 exists only in memory at this point, while the file still holds 50.
  store.Records().AddRace(1, true, 40);
  // The statement runs in a child process, so neither the hook nor the exit touches this one. Exit
  // code 42 also proves that the save got as far as the hook, just before the replacement.
  EXPECT_EXIT(
      {
        RecordStore::s_BeforeReplaceForTesting = [] { ::_exit(42); };
        store.Save();
      },
      ::testing::ExitedWithCode(42), "");
  EXPECT_EQ(Read(RecordStore::RecordsPath()), before);
  RecordStore again;
  again.LoadOnce();
  EXPECT_EQ(again.Records().Find(1)->bestSeconds, 50);
}

TEST_F(RecordStoreTest, AStoreThatMayNotWriteKeepsItsRecordsInMemory) {
  std::ofstream(RecordStore::RecordsPath()) << "{broken";
  RecordStore store;
  // This has to come before LoadOnce: a load that may write would move the broken file aside, and
  // the two checks after it would fail.
  store.StopWriting("another running game uses the data folder");
  store.LoadOnce();
  EXPECT_EQ(Read(RecordStore::RecordsPath()), "{broken");
  EXPECT_EQ(CountNamed("records.json.broken-"), 0);
  store.Records().AddRace(1, true, 50);
  // Capturing starts after the load, so the error found below comes from the refused saves and
  // carries the reason given to StopWriting.
  engine::LogCapture log;
  EXPECT_FALSE(store.Save());
  EXPECT_FALSE(store.SaveGhost(Ghost(1, 0)));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "another running game"));
  EXPECT_EQ(Read(RecordStore::RecordsPath()), "{broken");
  EXPECT_FALSE(fs::exists(RecordStore::GhostPath(1)));
  EXPECT_EQ(store.Records().Find(1)->bestSeconds, 50);
}

TEST_F(RecordStoreTest, AGhostIsKeptPerStageAndTheLatestReplacesIt) {
  RecordStore store;
  EXPECT_EQ(store.GhostFor(3), nullptr);
  store.KeepGhost(Ghost(3, 5));
  ASSERT_NE(store.GhostFor(3), nullptr);
  EXPECT_EQ(store.GhostFor(3)->At(0).position.z, 5);
  store.KeepGhost(Ghost(3, 9));
  EXPECT_EQ(store.GhostFor(3)->At(0).position.z, 9);
  // LoadGhost is static and reads the file, so finding 9 here shows that KeepGhost also wrote the
  // run to disk, with no separate SaveGhost call.
  const auto loaded = RecordStore::LoadGhost(3);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->At(0).position.z, 9);
  EXPECT_EQ(store.GhostFor(4), nullptr);
}

TEST_F(RecordStoreTest, AGhostFileThatIsNotOneIsIgnoredWithAWarning) {
  const fs::path path = RecordStore::GhostPath(2);
  struct Case {
    const char* name;
    Plant plant;
  };
  // The first case is a well-formed ghost, but of stage 5 under the name for stage 2, so only a
  // check of the stage inside the file can reject it.
  std::vector<Case> cases = {
      {"another stage's ghost",
       [](const fs::path& p) { std::ofstream(p, std::ios::binary) << Ghost(5, 0).Encode(); }},
      {"text", [](const fs::path& p) { std::ofstream(p) << "not a ghost"; }},
      {"huge",
       [](const fs::path& p) {
         std::ofstream(p, std::ios::binary) << std::string(GhostRun::kMaxFileBytes + 1, 'x');
       }},
  };
  for (const Unreadable& c : kUnreadable) cases.push_back({c.name, c.plant});
  for (const Case& c : cases) {
    fs::remove_all(folder_.Path());
    fs::create_directories(folder_.Path());
    c.plant(path);
    engine::LogCapture log;
    EXPECT_FALSE(RecordStore::LoadGhost(2)) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Ghost file")) << c.name;
    // The next best run replaces what is there, never writing through it.
    if (fs::is_directory(fs::symlink_status(path))) continue;
    RecordStore store;
    EXPECT_TRUE(store.SaveGhost(Ghost(2, 1))) << c.name;
    // Where a link was planted, the name itself must now be a regular file, which is why the link
    // is not followed here.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << c.name;
    EXPECT_TRUE(RecordStore::LoadGhost(2)) << c.name;
    // Only the link to a records file has this target, and its text must be what was planted.
    if (fs::exists(path.string() + ".elsewhere")) {
      EXPECT_EQ(Read(path.string() + ".elsewhere"), R"({"stages":{"1":{"races":3}}})");
    }
  }
}

}  // namespace
