#pragma once
// Checks an assets folder against the rules the game's code relies on: the stage list, every
// stage file, the section template, both level tables and the racer colours. Each fault is one
// line, "<file>: <place>: <what is wrong>"; no lines means the data is sound.
#include <filesystem>
#include <string>
#include <vector>

#include "settings/DataSource.h"

namespace StageSettings {

class StageValidator {
 public:
  static std::vector<std::string> Validate(const settings::DataSource& source);
  static std::vector<std::string> ValidateFolder(const std::filesystem::path& dir);
};

}  // namespace StageSettings
