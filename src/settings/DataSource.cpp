#include "settings/DataSource.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace settings {

DataSource ResourceDataSource() {
  return [](std::string_view path) { return engine::Resources::LoadText(path); };
}

DataSource FolderDataSource(std::filesystem::path dir) {
  return [dir = std::move(dir)](std::string_view path) -> std::optional<std::string> {
    const std::filesystem::path rel(path);
    if (rel.empty() || rel.is_absolute()) return std::nullopt;
    for (const auto& part : rel)
      if (part == "..") return std::nullopt;
    for (const char* ext : {".json", ".txt", ""}) {
      std::filesystem::path file = dir / rel;
      file += ext;
      std::error_code ec;
      if (!std::filesystem::is_regular_file(file, ec)) continue;
      std::ifstream in(file, std::ios::binary);
      if (!in) return std::nullopt;
      std::ostringstream ss;
      ss << in.rdbuf();
      if (in.bad()) return std::nullopt;
      return ss.str();
    }
    return std::nullopt;
  };
}

void LogDataFault(std::string_view path, std::string_view fault) {
  engine::log::Error("Data file {0}: {1}", path, fault);
}

}  // namespace settings
