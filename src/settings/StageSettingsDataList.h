#pragma once
// The ordered list of all stages: stage n (counting from 1) is element n - 1.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/DataSource.h"
#include "settings/JsonReader.h"
#include "settings/StageSettingsData.h"

namespace StageSettings {

class StageSettingsDataList {
 public:
  // A null element is a stage whose file was missing or broken: it keeps its number, and
  // looking it up fails like a number outside the list.
  std::vector<std::shared_ptr<const StageSettingsData>> m_DataList;

  int StageMax() const { return static_cast<int>(m_DataList.size()); }
  bool TryGetStageSettingsData(int stageId, const StageSettingsData*& stageSettingsData) const;
  // The file and the fault behind a failed lookup, for the error screen: the stage's own file,
  // or the stage list when it has no such stage.
  settings::BlockingDataFault WhyNotPlayable(int stageId) const;
  // The resource path of stage `stageId`'s file; the stage list's when there is no such stage.
  const std::string& PathOf(int stageId) const;

  // Every stage is read at start-up: a list far longer than any game's is refused whole.
  static constexpr size_t kMaxStages = 999;
  // The stage list file: {"Stages": ["Stages/Stage01", ...]}, resource paths in stage order.
  static std::optional<std::vector<std::string>> ParseStageList(std::string_view text,
                                                                settings::JsonFaults& faults);
  // Every stage of the list. A missing, broken or empty list gives no stages; a missing or broken
  // stage file gives a null element. Each fault is logged with its file and place.
  static StageSettingsDataList Load(const settings::DataSource& source,
                                    std::string_view listPath = settings::kStageListPath);
  // The shipped stages, read once per run.
  static std::shared_ptr<const StageSettingsDataList> Shipped();

 private:
  std::string m_ListPath;
  std::vector<std::string> m_Paths;  // beside m_DataList
};

}  // namespace StageSettings
