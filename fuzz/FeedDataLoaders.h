#pragma once
// One input through every reader of the game's data files: the save record, both level tables
// (and their lookups), stage files, the stage list, racer colours, the section template and the
// stage validator. Shared by the libFuzzer target and the fixed-input test.
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "content/StageValidator.h"
#include "flow/SaveData.h"
#include "settings/BridgePasserData.h"
#include "settings/PowerDataTable.h"
#include "settings/SectionTemplateData.h"
#include "settings/StageSettingsDataList.h"
#include "settings/StepDataTable.h"

namespace fuzzing {

inline void FeedDataLoaders(std::string_view input, StepDataTable& steps) {
  {
    settings::JsonFaults faults;
    if (const auto save = SaveData::FromJson(input, faults)) {
      // Whatever was accepted must come back unchanged from its own text.
      settings::JsonFaults again;
      const auto back = SaveData::FromJson(save->ToJson(), again);
      if (!back || !(*back == *save)) std::abort();
    } else if (faults.Empty()) {
      std::abort();  // a rejection always says why
    }
  }
  {
    settings::JsonFaults faults;
    if (auto table = StepDataTable::ParseTable(input, faults)) {
      steps.SetTable(std::move(*table));
      const StepDataTable::Data* row = nullptr;
      int remaining = 0;
      for (int n : {INT_MIN, -1, 0, 1, 7, 1000, INT_MAX}) {
        if (steps.TryGetDataFromNumOfMaterial(n, row, remaining) && (remaining < 0 || !row))
          std::abort();
      }
      for (int level : {steps.MinLevel(), steps.MaxLevel(), INT_MIN, INT_MAX}) {
        steps.TryGetDataFromLevel(level, row);
        steps.TryGetNextDataFromLevel(level, row);
      }
    }
  }
  {
    settings::JsonFaults faults;
    PowerDataTable::ParseTable(input, faults);
  }
  {
    settings::JsonFaults faults;
    StageSettings::StageSettingsData::Parse(input, faults);
  }
  {
    settings::JsonFaults faults;
    StageSettings::StageSettingsDataList::ParseStageList(input, faults);
  }
  {
    settings::JsonFaults faults;
    StageSettings::BridgePasserData::Parse(input, faults);
  }
  {
    settings::JsonFaults faults;
    if (const auto section = StageSettings::SectionTemplateData::Parse(input, faults))
      (void)section->MaxMaterialInstanceNum();
  }
  // The input stands for every file at once: the stage list then names stages that are the
  // input again.
  const std::string text(input);
  StageSettings::StageValidator::Validate(
      [&text](std::string_view) { return std::optional<std::string>(text); });
}

}  // namespace fuzzing
