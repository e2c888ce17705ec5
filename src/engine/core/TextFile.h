#pragma once
// Every file the game reads or writes goes through here, none trusted. Reading: only a regular
// file is read, and only up to a size that no real file of ours comes near, so a FIFO, a device
// or a runaway file cannot hang or flood the game. Writing: a whole file is replaced through a
// temporary file of its own, and a log is appended to without following a link planted at its
// name.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

// Replaces `path` with `text`, so that a crash or a power loss leaves the old file or the new
// one, never half of one: written to "<path>.tmp-XXXXXX" (created exclusively, mode 0600, so a
// link planted at any name is not followed and two writers never share one), flushed to disk
// and renamed over `path` (a link at `path` is replaced, not written through). Empty on
// success, else the reason. `beforeReplace` runs between the flush and the rename (tests stop
// a write there). `mode` is the new file's (0644 for files meant to be shared).
std::string WriteTextFileSafely(const std::filesystem::path& path, std::string_view text,
                                const std::function<void()>& beforeReplace = {},
                                unsigned mode = 0600);

// Appends `text` to the file at `path`, made with mode 0600 when missing. Never blocks, never
// follows a link at `path`, writes only to a regular file and refuses to grow it past
// `maxBytes`. Empty on success, else the reason.
std::string AppendToTextFile(const std::filesystem::path& path, std::string_view text,
                             size_t maxBytes);

// Removes what writers killed mid-write left of WriteTextFileSafely in `dir`: regular
// "<file>.tmp-XXXXXX" files owned by this user. Call it only while no other writer can be at
// work on the folder (the data folder's lock). Returns how many were removed.
int RemoveStaleTemporaryFiles(const std::filesystem::path& dir);

}  // namespace engine
