/*
 * Holds the process-wide folder for per-user files and works out candidates for it. The stored
 * path starts as the temp fallback and stays so until SetPersistentDataPath replaces it.
 */
#include "engine/core/Paths.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {
std::string& Stored() {
  static std::string path = Paths::FallbackPersistentDataPath();
  return path;
}
std::function<void()>& WrittenHook() {
  static std::function<void()> hook;
  return hook;
}
}  // namespace

const std::string& Paths::PersistentDataPath() {
  return Stored();
}
// Drops trailing separators but keeps a lone one: "/data//" becomes "/data", while "/" stays.
void Paths::SetPersistentDataPath(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  Stored() = std::move(path);
}

void Paths::Written() {
  if (WrittenHook()) WrittenHook()();
}
void Paths::SetWrittenHook(std::function<void()> hook) {
  WrittenHook() = std::move(hook);
}

std::string Paths::DefaultPersistentDataPath() {
  char* pref = SDL_GetPrefPath("SpinRace", "SpinRace");
  if (!pref) return {};
  std::string path(pref);
  SDL_free(pref);
  return path;
}

std::string Paths::FallbackPersistentDataPath() {
  std::error_code ec;
  std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec) temp = "/tmp";
  return (temp / ("spinrace-" + std::to_string(::geteuid()))).string();
}

std::string Paths::PreparePrivateFolder(const std::string& dir) {
  // An existing folder is no error here, but someone else may have made it, so the checks below
  // decide.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return std::strerror(errno);
  struct stat info {};
  // lstat describes a link itself; stat would follow it and the link test below could not succeed.
  if (::lstat(dir.c_str(), &info) != 0) return std::strerror(errno);
  if (S_ISLNK(info.st_mode)) return "it is a symbolic link";
  if (!S_ISDIR(info.st_mode)) return "it is not a directory";
  if (info.st_uid != ::geteuid())
    return "it belongs to user " + std::to_string(info.st_uid) + ", not to this user";
  // The mask keeps the group and other bits: 0700 gives 0, while 0750 leaves 050 and is refused.
  if ((info.st_mode & 077) != 0) return "other users can open it (its mode is not 0700)";
  return {};
}

}  // namespace engine
