/*
 * Turns resource paths into text and remembers what went wrong with data files. Both source makers
 * return a closure that yields the text or null. Faults go to two separate stores: a process-wide
 * map by path, filled by LogDataFault, and one slot per world for the fault that stops play.
 * Reporting a blocking fault does not log it, so callers do both.
 */
#include "settings/DataSource.h"

#include <functional>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TextFile.h"
#include "engine/core/World.h"

namespace settings {

DataSource ResourceDataSource() {
  return [](std::string_view path) { return engine::Resources::LoadText(path); };
}

DataSource FolderDataSource(std::filesystem::path dir) {
  return [dir = std::move(dir)](std::string_view path) -> std::optional<std::string> {
    const std::filesystem::path rel(path);
    if (rel.empty() || rel.is_absolute()) return std::nullopt;
    // Whole components are compared, so "a/../b" is refused while "a..b" passes.
    for (const auto& part : rel)
      if (part == "..") return std::nullopt;
    for (const char* ext : {".json", ".txt", ""}) {
      std::filesystem::path file = dir / rel;
      // Appended, not replaced: "Stages/Stage01" is tried as Stage01.json, Stage01.txt, then bare.
      file += ext;
      std::error_code ec;
      if (!std::filesystem::is_regular_file(file, ec)) continue;
      // Quiet here: the caller names the file as missing or broken.
      return engine::ReadTextFile(file).text;
    }
    return std::nullopt;
  };
}

namespace {
// A few dozen data files: bounded anyway, so that a folder of broken files cannot grow it.
constexpr size_t kMaxKeptFaults = 256;

std::map<std::string, std::string, std::less<>>& LoggedFaults() {
  static std::map<std::string, std::string, std::less<>> faults;
  return faults;
}
// Each world its own, as each runs its own game.
struct BlockingState {
  std::optional<BlockingDataFault> fault;
};
std::optional<BlockingDataFault>& Blocking() {
  return engine::CurrentLocal<BlockingState>().fault;
}
}  // namespace

void LogDataFault(std::string_view path, std::string_view fault) {
  engine::log::Error("Data file {0}: {1}", path, fault);
  auto& kept = LoggedFaults();
  // Once 256 paths are held, a fault on a new path is still logged but no longer kept.
  if (kept.size() < kMaxKeptFaults && kept.find(path) == kept.end())
    kept.emplace(std::string(path), std::string(fault));
}

std::optional<std::string> LoggedDataFault(std::string_view path) {
  const auto& kept = LoggedFaults();
  const auto it = kept.find(path);
  if (it == kept.end()) return std::nullopt;
  return it->second;
}

void ReportBlockingDataFault(std::string path, std::string fault) {
  // Later faults are dropped, so the slot keeps the first cause.
  if (Blocking()) return;
  Blocking() = BlockingDataFault{std::move(path), std::move(fault)};
}

const std::optional<BlockingDataFault>& CurrentBlockingDataFault() {
  return Blocking();
}

void ClearDataFaultsForTesting() {
  Blocking().reset();
  LoggedFaults().clear();
}

}  // namespace settings
