/*
 * Offers two ways to turn a data path into text behind one callable type, plus the common log line
 * for faults.
 */
#include "settings/DataSource.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TextFile.h"

namespace settings {

DataSource ResourceDataSource() {
  return [](std::string_view path) { return engine::Resources::LoadText(path); };
}

DataSource FolderDataSource(std::filesystem::path dir) {
  return [dir = std::move(dir)](std::string_view path) -> std::optional<std::string> {
    const std::filesystem::path rel(path);
    // An absolute path would replace `dir` in the join below, and a ".." part could climb out of
    // it.
    if (rel.empty() || rel.is_absolute()) return std::nullopt;
    for (const auto& part : rel)
      if (part == "..") return std::nullopt;
    for (const char* ext : {".json", ".txt", ""}) {
      std::filesystem::path file = dir / rel;
      // Appends without replacing an existing extension: "a.b" becomes "a.b.json".
      file += ext;
      // With an error code, a failed file check moves on to the next ending instead of throwing.
      std::error_code ec;
      if (!std::filesystem::is_regular_file(file, ec)) continue;
      // Quiet here: the caller names the file as missing or broken.
      return engine::ReadTextFile(file).text;
    }
    return std::nullopt;
  };
}

void LogDataFault(std::string_view path, std::string_view fault) {
  engine::log::Error("Data file {0}: {1}", path, fault);
}

}  // namespace settings
