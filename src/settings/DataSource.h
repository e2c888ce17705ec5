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
// Error text for a data file: "<path>: <fault>", logged by loaders.
void LogDataFault(std::string_view path, std::string_view fault);

}  // namespace settings
