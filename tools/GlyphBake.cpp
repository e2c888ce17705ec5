// Draws the distance fields of the characters in a text file with the given faces and writes
// them as a glyph cache, the file the game reads at start instead of drawing them. The web build
// ships one beside its fonts: a page has no threads to draw them while it starts.
//   spinrace-glyph-bake OUT CHARS_FILE FONT_FILE...
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TextFile.h"
#include "engine/text/Font.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: spinrace-glyph-bake OUT CHARS_FILE FONT_FILE...\n");
    return 2;
  }
  const std::string out = argv[1];
  const engine::TextFileResult chars = engine::ReadTextFile(argv[2]);
  if (!chars.text) {
    std::fprintf(stderr, "%s: %s\n", argv[2], chars.error.c_str());
    return 1;
  }
  std::vector<engine::FontFile> files;
  for (int i = 3; i < argc; ++i) files.push_back({argv[i], 0});
  // Only these characters: what an older file held is not kept.
  std::error_code ec;
  std::filesystem::remove(out, ec);
  {
    std::shared_ptr<engine::Font> font = engine::Font::Load(files);
    if (!font) return 1;
    font->PrepareCached(*chars.text, out);
    // Waits for every field; dropping the font then writes them.
    font->TryAddCharacters(*chars.text);
  }
  // Read back as the game reads it.
  std::shared_ptr<engine::Font> check = engine::Font::Load(files);
  const int read = check ? check->PrepareCached(*chars.text, out, -1) : 0;
  if (read == 0) {
    std::fprintf(stderr, "%s: no glyph could be written\n", out.c_str());
    return 1;
  }
  std::printf("%s: %d glyphs, %ju bytes\n", out.c_str(), read,
              static_cast<uintmax_t>(std::filesystem::file_size(out, ec)));
  return 0;
}
