// Linked programs kept in the data folder between runs, in the shared offscreen window.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/render/gl/GlProgram.h"
#include "support/OffscreenWindow.h"
#include "support/TempFolder.h"

namespace {

using engine::gl::GlProgram;

constexpr const char* kVs =
    "layout(location = 0) in vec2 aPos;\n"
    "void main() { gl_Position = vec4(aPos, 0.0, 1.0); }\n";
constexpr const char* kFs =
    "uniform vec4 uColor;\n"
    "out vec4 oColor;\n"
    "void main() { oColor = uColor; }\n";

// A replaced file is a new inode: a program read back leaves its file alone.
ino_t Inode(const std::string& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

class GlProgramCacheTest : public testsupport::OffscreenWindowSuite {
 protected:
  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no offscreen GL context";
    engine::log::SetConsoleEnabled(false);
    GlProgram::SetBinaryFolder(folder_.Path().string());
  }
  void TearDown() override { GlProgram::SetBinaryFolder({}); }

  static bool Builds(const char* fs = kFs) {
    GlProgram program;
    return program.Build("cache test", kVs, fs) && program.Uniform("uColor") >= 0;
  }

  testsupport::TempFolder folder_;
};

// Kept once, read back after; a damaged or outdated file is named in the log, the program is
// built from source and the file replaced.
TEST_F(GlProgramCacheTest, AKeptProgramIsReadBackAndABadOneRebuilt) {
  const std::string file = (folder_ / "shader-cache-test.cache").string();
  ASSERT_TRUE(Builds());
  if (Inode(file) == 0) GTEST_SKIP() << "the driver keeps no program binaries";
  const ino_t kept = Inode(file);
  ASSERT_TRUE(Builds());
  EXPECT_EQ(Inode(file), kept) << "built again instead of read back";

  std::string bytes = *engine::ReadTextFile(file).text;
  bytes[bytes.size() / 2] ^= 0x5A;
  ASSERT_EQ(engine::WriteTextFileSafely(file, bytes), "");
  {
    engine::LogCapture log;
    ASSERT_TRUE(Builds());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"" + file + "\" is damaged"));
  }
  const ino_t replaced = Inode(file);
  ASSERT_TRUE(Builds());
  EXPECT_EQ(Inode(file), replaced) << "the replaced file was not read back";

  const std::string changed = std::string(kFs) + "// changed\n";
  engine::LogCapture log;
  ASSERT_TRUE(Builds(changed.c_str()));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "\"" + file + "\" is out of date"));
}

}  // namespace
