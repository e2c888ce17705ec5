#pragma once
// Checks an assets folder against the rules the game's code relies on: the stage list, every
// stage file (winnable by a racer that misses some of its materials), the section template,
// both level tables, the racer colours and the player's texts. Each fault is one line,
// "<file>: <place>: <what is wrong>"; no lines means the data is sound.
#include <filesystem>
#include <string>
#include <vector>

#include "framework/GameDefine.h"
#include "settings/DataSource.h"

class StepDataTable;

namespace StageSettings {

class StageSettingsData;

class StageValidator {
 public:
  static std::vector<std::string> Validate(const settings::DataSource& source);
  static std::vector<std::string> ValidateFolder(const std::filesystem::path& dir);

  // A stage must be winnable by a racer that collects no more than this share of the materials
  // of each section, so that a missed one or two never decide the race alone.
  static constexpr int kMaxNeededMaterialPercent = 90;
  // The smallest share of each section's materials, in percent, with which `passer` breaks every
  // obstacle on its bridges (materials worth one each); 101 when even all of them do not.
  static int NeededMaterialPercent(const StageSettingsData& stage, GameDefine::BridgePasser passer,
                                   const StepDataTable& steps);
};

}  // namespace StageSettings
