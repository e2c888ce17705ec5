/*
 * Wraps the text file writer for the data folder, announcing each successful write through Paths,
 * and picks an unused name for setting a broken file aside.
 */
#include "engine/core/SafeFile.h"

#include <ctime>
#include <filesystem>

#include "engine/core/Paths.h"
#include "engine/core/TextFile.h"

namespace engine {

std::string ReplaceFileSafely(const std::string& path, std::string_view bytes,
                              const std::function<void()>& beforeReplace) {
  // One writer for every file of the data folder, so the start-up sweep knows its leftovers.
  std::string reason = WriteTextFileSafely(path, bytes, beforeReplace);
  // A failed write left the old file in place, so there is nothing new to announce.
  if (reason.empty()) Paths::Written();
  return reason;
}

std::string BrokenFileAsideName(const std::string& path) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path + ".broken-" + stamp;
  std::string name = base;
  std::error_code ec;
  // symlink_status looks at the link itself, so even a dangling link counts as a taken name. If
  // the lookup fails, exists is false and the loop ends with that name.
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(name, ec)); ++n)
    name = base + "-" + std::to_string(n);
  return name;
}

}  // namespace engine
