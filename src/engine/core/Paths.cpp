#include "engine/core/Paths.h"

#include <filesystem>

namespace engine {
namespace {
std::string& Stored() {
  static std::string path = (std::filesystem::temp_directory_path() / "spinrace").string();
  return path;
}
}  // namespace

const std::string& Paths::PersistentDataPath() { return Stored(); }
void Paths::SetPersistentDataPath(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  Stored() = std::move(path);
}

}  // namespace engine
