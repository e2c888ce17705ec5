#pragma once
// One stage: its sections in running order along +z and the two racing tops.
#include <optional>
#include <string_view>
#include <vector>

#include "settings/ComData.h"
#include "settings/JsonReader.h"
#include "settings/PlayerData.h"
#include "settings/SectionData.h"

namespace StageSettings {

class StageSettingsData {
 public:
  // The first section is the start; the goal is placed behind the last one.
  std::vector<SectionData> m_SectionDataList;
  StageSettings::PlayerData m_PlayerData;
  ComData m_Com1Data;

  const std::vector<SectionData>& SectionDataList() const { return m_SectionDataList; }
  const StageSettings::PlayerData& PlayerData() const { return m_PlayerData; }
  const ComData& Com1Data() const { return m_Com1Data; }

  // A stage file (assets/Stages/README.md gives the format). Null when the text does not parse
  // into a stage; every fault is added to `faults`.
  static std::optional<StageSettingsData> Parse(std::string_view text,
                                                settings::JsonFaults& faults);
};

}  // namespace StageSettings
