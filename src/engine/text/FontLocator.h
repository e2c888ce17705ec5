#pragma once
// Finds font files through fontconfig. The game draws Latin text with a DejaVu face and
// Japanese with a Noto CJK face (Debian: fonts-dejavu-core, fonts-noto-cjk); either can be
// overridden by a fontconfig pattern or a file path.
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct FontFile {
  std::string path;
  int faceIndex = 0;
};

struct FontSettings {
  // Each entry is a fontconfig pattern ("DejaVu Sans", ":lang=ja") or a path to a font file.
  std::string latin = "DejaVu Sans";
  std::string japanese = "Noto Sans CJK JP:lang=ja";
};

class FontLocator {
 public:
  // A path that exists is taken as it is; anything else is matched by fontconfig.
  static std::optional<FontFile> Find(const std::string& patternOrPath);
  // The faces of `settings` that were found, Latin first (it supplies the line metrics).
  static std::vector<FontFile> FindAll(const FontSettings& settings);
};

}  // namespace engine
