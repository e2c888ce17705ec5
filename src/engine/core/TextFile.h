#pragma once
// Reads a whole file that the game did not write itself (authored data, scripts, the save)
// without trusting it: only a regular file is read, and only up to a size that no real file of
// ours comes near, so a FIFO, a device or a runaway file cannot hang or flood the game.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Authored data files and input scripts are a few KB; a save with thousands of stages stays
// under a few hundred KB.
inline constexpr size_t kMaxTextFileBytes = size_t{4} << 20;

struct TextFileResult {
  std::optional<std::string> text;  // null on failure
  std::string error;                // why, for "<file>: <error>"
  bool missing = false;             // the file does not exist (not an error for some callers)
  bool tooLarge = false;            // a regular file over the limit
};

TextFileResult ReadTextFile(const std::filesystem::path& path, size_t maxBytes = kMaxTextFileBytes);

}  // namespace engine
