/*
 * Loads the stages named by a list file and answers lookups by stage number. Load fills m_DataList
 * and m_Paths in step, so one index means the same stage in both, even where the stage itself is
 * null. When a lookup fails, WhyNotPlayable explains it from the faults that were logged during
 * loading.
 */
#include "settings/StageSettingsDataList.h"

namespace StageSettings {

bool StageSettingsDataList::TryGetStageSettingsData(
    int stageId, const StageSettingsData*& stageSettingsData) const {
  stageSettingsData = nullptr;
  // Widened before subtracting, so the smallest int cannot overflow; stage 1 gives index 0, and
  // stage 0 gives -1 and is refused.
  const int64_t index = int64_t{stageId} - 1;
  if (index < 0 || index >= static_cast<int64_t>(m_DataList.size())) return false;
  // The pointer is borrowed: the list keeps ownership and must outlive its use.
  stageSettingsData = m_DataList[static_cast<size_t>(index)].get();
  return stageSettingsData != nullptr;
}

const std::string& StageSettingsDataList::PathOf(int stageId) const {
  const int64_t index = int64_t{stageId} - 1;
  if (index >= 0 && index < static_cast<int64_t>(m_Paths.size()))
    return m_Paths[static_cast<size_t>(index)];
  return m_ListPath;
}

// Meant for after a failed lookup: it does not check the stage itself, so a stage that loaded well
// would still be called "missing or broken".
settings::BlockingDataFault StageSettingsDataList::WhyNotPlayable(int stageId) const {
  const int64_t index = int64_t{stageId} - 1;
  if (index >= 0 && index < static_cast<int64_t>(m_Paths.size())) {
    const std::string& path = m_Paths[static_cast<size_t>(index)];
    return {path, settings::LoggedDataFault(path).value_or("missing or broken")};
  }
  return {
      m_ListPath,
      settings::LoggedDataFault(m_ListPath).value_or("has no stage " + std::to_string(stageId))};
}

std::optional<std::vector<std::string>> StageSettingsDataList::ParseStageList(
    std::string_view text, settings::JsonFaults& faults) {
  const auto json = settings::ParseJson(text, faults);
  if (!json) return std::nullopt;
  const settings::JsonReader root(*json, faults);
  if (!root.ExpectObject()) return std::nullopt;
  std::vector<std::string> paths;
  root.ReadList(
      "Stages", paths,
      [](const settings::JsonReader& e, std::string& path) {
        if (e.Value().is_string())
          path = e.Value().get<std::string>();
        else
          e.Fault(settings::JsonReader::TypeFault("a resource path", e.Value()));
      },
      kMaxStages);
  // One bad entry refuses the whole list; dropping only that entry would shift the number of every
  // later stage.
  if (!faults.Empty()) return std::nullopt;
  return paths;
}

StageSettingsDataList StageSettingsDataList::Load(const settings::DataSource& source,
                                                  std::string_view listPath) {
  StageSettingsDataList list;
  // Set before reading, so a list that fails to load can still name its file.
  list.m_ListPath = std::string(listPath);
  const auto paths = settings::ReadDataFile(source, listPath, ParseStageList);
  if (!paths) return list;
  // Without a stage the race cannot start; say which file left it empty.
  if (paths->empty()) settings::LogDataFault(listPath, "lists no stages");
  for (const auto& path : *paths) {
    std::shared_ptr<const StageSettingsData> stage;
    if (auto parsed = settings::ReadDataFile(source, path, StageSettingsData::Parse))
      stage = std::make_shared<const StageSettingsData>(std::move(*parsed));
    list.m_DataList.push_back(std::move(stage));
    list.m_Paths.push_back(path);
  }
  return list;
}

std::shared_ptr<const StageSettingsDataList> StageSettingsDataList::Shipped() {
  // Initialised on the first call only, so a failed load also stays for the rest of the run.
  static const auto shipped =
      std::make_shared<const StageSettingsDataList>(Load(settings::ResourceDataSource()));
  return shipped;
}

}  // namespace StageSettings
