// Makes, with the build, what a start would otherwise draw the first time it runs on a machine:
// the glyph fields of the shipped texts and the digits, and the digit sprites. The game reads
// them first (checked like its caches) and falls back to the data folder for anything else.
//   spinrace-start-bake OUT_DIR ASSETS_DIR [--texts all|en] [--latin FILE] [--japanese FILE]
// --texts en: only the digits and English (the page's default: every glyph is package size).
// --latin/--japanese: the faces to draw with (the page's own files); else those fontconfig finds.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "content/DigitSprites.h"
#include "content/Runtime.h"
#include "engine/core/Resources.h"
#include "engine/text/Font.h"
#include "engine/text/FontLocator.h"

namespace {

int Bake(const std::filesystem::path& out, const engine::FontSettings& settings, bool named,
         const std::string& chars) {
  const std::string glyphs = (out / "GlyphFields.cache").string();
  const std::string digits = (out / "DigitSprites.cache").string();
  // Only what this bake makes: a file an older one left is not kept.
  std::error_code ec;
  for (const std::string& file : {glyphs, digits}) std::filesystem::remove(file, ec);
  const auto files = engine::FontLocator::FindAll(settings);
  // Faces named by file must all be there: a package baked with fewer would not match its fonts.
  if (named && files.size() < 2) {
    std::fprintf(stderr, "%s: a named font file is missing, nothing baked\n", out.string().c_str());
    return 1;
  }
  if (files.empty()) {
    // The game then draws them at its first start, as it would without a bake.
    std::printf("%s: no font found, nothing baked\n", out.string().c_str());
    return 0;
  }
  {
    const std::shared_ptr<engine::Font> font = engine::Font::Load(files);
    if (!font) return 1;
    font->PrepareCached(chars, glyphs);
    // Waits for every field; dropping the font then writes them.
    font->TryAddCharacters(chars);
    content::MakeDigitPicture(*font, {}, digits);
  }
  // Read back as the game reads them.
  const std::shared_ptr<engine::Font> check = engine::Font::Load(files);
  const int fields = check ? check->PrepareCached(chars, {}, -1, glyphs) : 0;
  if (fields == 0 || !check || content::MakeDigitPicture(*check, digits, {}).from.empty()) {
    std::fprintf(stderr, "%s: the baked files do not read back\n", out.string().c_str());
    for (const std::string& file : {glyphs, digits}) std::filesystem::remove(file, ec);
    return 1;
  }
  // The data folder's writer keeps its files private; these are the program's, for every user.
  for (const std::string& file : {glyphs, digits})
    std::filesystem::permissions(
        file,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
            std::filesystem::perms::group_read | std::filesystem::perms::others_read,
        ec);
  std::printf("%s: %d glyph fields (%ju bytes) and the digit sprites (%ju bytes)\n",
              out.string().c_str(), fields,
              static_cast<uintmax_t>(std::filesystem::file_size(glyphs, ec)),
              static_cast<uintmax_t>(std::filesystem::file_size(digits, ec)));
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: spinrace-start-bake OUT_DIR ASSETS_DIR [--texts all|en] [--latin FILE] "
               "[--japanese FILE]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::filesystem::path out = argv[1];
  std::string texts = "all";
  engine::FontSettings settings;
  bool named = false;
  for (int i = 3; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (i + 1 >= argc) return Usage();
    const char* value = argv[++i];
    if (option == "--texts") {
      texts = value;
    } else if (option == "--latin" || option == "--japanese") {
      (option == "--latin" ? settings.latin : settings.japanese) = value;
      named = true;
    } else {
      return Usage();
    }
  }
  if (texts != "all" && texts != "en") return Usage();
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "%s: %s\n", argv[1], ec.message().c_str());
    return 1;
  }
  engine::Resources::SetAssetsDir(argv[2]);
  const std::string chars = content::BakedCharacters(texts == "all");
  return Bake(out, settings, named, chars);
}
