#include "engine/text/FontLocator.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <cctype>
#include <filesystem>
#include <memory>

#include "engine/core/Log.h"

namespace engine {
namespace {

bool LooksLikePath(const std::string& text) {
  // No backslash test: fontconfig patterns escape with it.
  if (text.find('/') != std::string::npos) return true;
  std::string ext = std::filesystem::path(text).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".ttf" || ext == ".otf" || ext == ".ttc" || ext == ".otc" || ext == ".woff" ||
         ext == ".woff2" || ext == ".pfb";
}

#ifndef __EMSCRIPTEN__
// Loading the configuration reads every font cache: done once per run, not once per lookup.
// Released at exit, so that the leak checker sees only real leaks.
FcConfig* SharedConfig() {
  static const std::unique_ptr<FcConfig, void (*)(FcConfig*)> config(FcInitLoadConfigAndFonts(),
                                                                     FcConfigDestroy);
  return config.get();
}
#endif

}  // namespace

std::optional<FontFile> FontLocator::Find(const std::string& patternOrPath) {
  if (patternOrPath.empty()) return std::nullopt;
  std::error_code ec;
  if (std::filesystem::is_regular_file(patternOrPath, ec)) return FontFile{patternOrPath, 0};
  // fontconfig would read a missing file's path as a family name and quietly match its default
  // face, hiding that the chosen file is not there.
  if (LooksLikePath(patternOrPath)) {
    log::Warning("Font: font file \"{0}\" does not exist", patternOrPath);
    return std::nullopt;
  }

#ifdef __EMSCRIPTEN__
  // The browser has no font registry: the page ships its faces and names them by path.
  log::Warning("Font: no font file \"{0}\" in the page's files", patternOrPath);
  return std::nullopt;
#else
  FcConfig* config = SharedConfig();
  if (!config) return std::nullopt;
  std::optional<FontFile> found;
  if (FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(patternOrPath.c_str()))) {
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
      FcChar8* file = nullptr;
      int index = 0;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        found = FontFile{reinterpret_cast<const char*>(file), index};
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  return found;
#endif
}

std::vector<FontFile> FontLocator::FindAll(const FontSettings& settings) {
  std::vector<FontFile> files;
  for (const std::string* want : {&settings.latin, &settings.japanese}) {
    auto file = Find(*want);
    if (!file) {
      log::Warning("Font: no font found for \"{0}\"", *want);
      continue;
    }
    // fontconfig falls back to one face for everything; keep it once.
    bool dup = false;
    for (const FontFile& f : files) dup |= f.path == file->path && f.faceIndex == file->faceIndex;
    if (!dup) files.push_back(*file);
  }
  return files;
}

}  // namespace engine
