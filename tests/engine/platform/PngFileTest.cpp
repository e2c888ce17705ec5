/*
 * Writes small RGBA pictures as PNG files and reads them back, checking the pixels and the reason
 * given on failure. Each test works in a TempFolder of its own. The failure tables compare the
 * error text exactly, so a change of wording in WritePng or ReadPng fails here.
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
  // Zeroed, so a short read gives a mismatch. The signature's first byte is not a letter, so the
  // comparison starts at the second.
  char sig[4] = {};
  in.read(sig, 4);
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
    error.clear();
    EXPECT_FALSE(engine::WritePng(c.path.string(), rgba, c.width, 3, &error)) << c.path;
    EXPECT_EQ(error, c.why) << c.path;
  }
  // A refused size must not leave an empty file behind.
  EXPECT_FALSE(fs::exists(dir / "empty.png"));
  fs::remove_all(dir);
}

TEST(PngFileTest, ReadsBackWhatItWroteOrSaysWhyNot) {
  const TempFolder folder;
  std::vector<uint8_t> rgba(2 * 3 * 4);
  // The largest value is 23 * 9 = 207, so nothing wraps and all 24 bytes differ: a swapped channel
  // or row would show.
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 9);
  const fs::path good = folder / "icon.png";
  ASSERT_TRUE(engine::WritePng(good.string(), rgba, 2, 3));
  std::vector<uint8_t> back;
  int w = 0, h = 0;
  std::string error;
  ASSERT_TRUE(engine::ReadPng(good.string(), back, w, h, &error)) << error;
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 3);
  EXPECT_EQ(back, rgba);

  const fs::path text = folder / "text.png";
  std::ofstream(text) << "not a picture";
  struct Case {
    fs::path path;
    std::string why;
  } cases[] = {{folder / "missing.png", std::strerror(ENOENT)}, {text, "not a PNG picture"}};
  for (const Case& c : cases) {
    EXPECT_FALSE(engine::ReadPng(c.path.string(), back, w, h, &error)) << c.path;
    EXPECT_EQ(error, c.why) << c.path;
  }
}

}  // namespace
