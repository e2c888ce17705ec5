#include "engine/core/Paths.h"

#include <SDL.h>

#include <filesystem>

namespace engine {
namespace {
std::string& Stored() {
  static std::string path = (std::filesystem::temp_directory_path() / "spinrace").string();
  return path;
}
}  // namespace

const std::string& Paths::PersistentDataPath() {
  return Stored();
}
void Paths::SetPersistentDataPath(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  Stored() = std::move(path);
}

std::string Paths::DefaultPersistentDataPath() {
  char* pref = SDL_GetPrefPath("SpinRace", "SpinRace");
  if (!pref) return {};
  std::string path(pref);
  SDL_free(pref);
  return path;
}

}  // namespace engine
