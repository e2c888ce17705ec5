#pragma once
// Where data files come from: the running game reads the assets folder through the resource
// loader; the stage validator reads any folder it is given.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace settings {

// Resource paths of the shipped data.
inline constexpr std::string_view kStageListPath = "Stages/StageList";
inline constexpr std::string_view kBridgePasserDataPath = "Stages/BridgePasserData";
inline constexpr std::string_view kSectionTemplatePath = "Templates/Section";

// The text of a resource path (no extension), or null when there is none.
using DataSource = std::function<std::optional<std::string>(std::string_view path)>;

// The game's assets through engine::Resources (a missing file is logged there).
DataSource ResourceDataSource();
// Files under `dir`: `path` + ".json", ".txt" or bare, as the resource loader tries them.
// Quiet: callers report what is missing.
DataSource FolderDataSource(std::filesystem::path dir);
// Error text for a data file: "<path>: <fault>", logged by loaders. The first fault of each
// file is kept for LoggedDataFault.
void LogDataFault(std::string_view path, std::string_view fault);
// The first fault logged for `path` in this process, if any.
std::optional<std::string> LoggedDataFault(std::string_view path);

// A data fault that leaves the game nothing to play (no stage, no level table), already logged
// by whoever found it. The current world keeps the first one: the error screen shows it and
// the run exits with a failure.
struct BlockingDataFault {
  std::string path;
  std::string fault;
};
void ReportBlockingDataFault(std::string path, std::string fault);
const std::optional<BlockingDataFault>& CurrentBlockingDataFault();
// For tests that make faults on purpose; the logged faults are forgotten too.
void ClearDataFaultsForTesting();

}  // namespace settings
