#pragma once
// The validator's look at the tuning the templates and tops read from a folder (course and top
// templates, top parameters, effects, sound table and recipes, touch and SDK settings): one line
// per file that is missing or has a fault, as the game would log it.
#include <filesystem>
#include <string>
#include <vector>

namespace content {

std::vector<std::string> CheckTuningFiles(const std::filesystem::path& dir);

}  // namespace content
