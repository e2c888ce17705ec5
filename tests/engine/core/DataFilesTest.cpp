// Files the game did not write itself: only regular files of a sane size are read, and the
// fallback data folder is used only when it is this user's private folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Paths.h"
#include "engine/core/TextFile.h"
#include "support/TempFolder.h"

namespace {
namespace fs = std::filesystem;

// The limit passed is 100 bytes and big.json has 101, so it is one byte too long. Links are
// followed before the kind of file is judged, which is why link.json is read and zero is refused.
TEST(TextFileTest, ReadsOnlyRegularFilesUpToTheLimit) {
  TempFolder dir;
  dir.Write("small.json", "{}");
  dir.Write("big.json", std::string(101, 'x'));
  ASSERT_EQ(::mkfifo((dir.Path() / "fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir.Path() / "zero");
  fs::create_symlink(dir.Path() / "small.json", dir.Path() / "link.json");
  struct Case {
    const char* file;
    bool read;
    const char* error;
  };
  const Case cases[] = {
      {"small.json", true, ""},
      {"link.json", true, ""},  // a link to a regular file is that file
      {"big.json", false, "more than the 100"},
      {"fifo", false, "not a regular file"},  // would wait for a writer for ever
      {"zero", false, "not a regular file"},  // would read without end
      {"missing", false, "No such file"},
  };
  for (const auto& c : cases) {
    const auto result = engine::ReadTextFile(dir.Path() / c.file, 100);
    EXPECT_EQ(result.text.has_value(), c.read) << c.file;
    EXPECT_NE(result.error.find(c.error), std::string::npos) << c.file << ": " << result.error;
    // Only an absent file sets missing, so a caller can tell "not there" from "there but refused".
    EXPECT_EQ(result.missing, std::string(c.file) == "missing") << c.file;
  }
  EXPECT_EQ(engine::ReadTextFile(dir.Path() / "small.json", 100).text, "{}");
}

TEST(PathsTest, TheFallbackFolderMustBeThisUsersPrivateFolder) {
  TempFolder dir;
  struct Case {
    const char* name;
    // Sets up what already stands at the path before it is checked. The first case leaves nothing
    // there, so the folder has to be created by the call under test.
    std::function<void(const fs::path&)> make;
    const char* fault;  // empty: accepted
  };
  // The mode given to mkdir is cut down by the umask, so the open folder needs a chmod to really
  // get 0777. The link points at an existing folder, so the link itself has to be noticed and not
  // just its target.
  const Case cases[] = {
      {"made here", [](const fs::path&) {}, ""},
      {"private already", [](const fs::path& p) { ::mkdir(p.c_str(), 0700); }, ""},
      {"open to others",
       [](const fs::path& p) {
         ::mkdir(p.c_str(), 0700);
         ::chmod(p.c_str(), 0777);
       },
       "mode"},
      {"a link", [&dir](const fs::path& p) { fs::create_symlink(dir.Path(), p); }, "link"},
      {"a file", [](const fs::path& p) { std::ofstream(p) << ""; }, "not a directory"},
      {"another user's",
       [](const fs::path& p) {
         ::mkdir(p.c_str(), 0700);
         if (::chown(p.c_str(), ::geteuid() + 1, static_cast<gid_t>(-1)) != 0) GTEST_SKIP();
       },
       "belongs to user"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // A new name for each case, so nothing left by an earlier one is found here.
    const fs::path folder = dir.Path() / ("data" + std::to_string(n++));
    c.make(folder);
    const std::string fault = engine::Paths::PreparePrivateFolder(folder.string());
    if (*c.fault == '\0') {
      EXPECT_EQ(fault, "") << c.name;
      // Exactly 0700 is wanted: full access for the owner and no bit for anyone else.
      EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all) << c.name;
    } else {
      EXPECT_NE(fault.find(c.fault), std::string::npos) << c.name << ": " << fault;
    }
  }
  // The path carries the effective user id, which keeps the folders of different users apart.
  EXPECT_NE(
      engine::Paths::FallbackPersistentDataPath().find("spinrace-" + std::to_string(::geteuid())),
      std::string::npos);
}

}  // namespace
