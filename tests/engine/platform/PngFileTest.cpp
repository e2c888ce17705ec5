/*
 * Writes a tiny image into a temporary folder and checks its signature, then checks that writes
 * which cannot succeed return false with the exact reason.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/platform/PngFile.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(PngFileTest, WritesAPngOrSaysWhyNot) {
  const TempFolder folder;
  const fs::path& dir = folder.Path();
  const std::vector<uint8_t> rgba(2 * 3 * 4, 200);

  const fs::path good = dir / "shot.png";
  std::string error;
  ASSERT_TRUE(engine::WritePng(good.string(), rgba, 2, 3, &error)) << error;
  std::ifstream in(good, std::ios::binary);
  char sig[4] = {};
  in.read(sig, 4);
  // A PNG file starts with the byte 0x89 and the three letters come after it, so the comparison
  // skips sig[0].
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");

  struct Case {
    fs::path path;
    int width;
    const char* why;
  } cases[] = {
      {dir / "missing" / "shot.png", 2, std::strerror(ENOENT)},
      {dir, 2, std::strerror(EISDIR)},
      {dir / "empty.png", 0, "no pixels to write"},
  };
  for (const Case& c : cases) {
    // Cleared so that the previous case's message cannot pass for this one's.
    error.clear();
    EXPECT_FALSE(engine::WritePng(c.path.string(), rgba, c.width, 3, &error)) << c.path;
    EXPECT_EQ(error, c.why) << c.path;
  }
  EXPECT_FALSE(fs::exists(dir / "empty.png"));
  fs::remove_all(dir);
}

}  // namespace
