#pragma once
// Replacing a file of the data folder so that a crash, a power loss or a second writer never
// leaves it torn: the bytes go to a temporary file of their own beside it (created exclusively,
// mode 0600, so nothing planted at a name can be followed), are synced, then renamed over it.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Empty on success, else the reason, for "<file> could not be written: <reason>". The folder
// must exist. `beforeReplace` runs with the temporary file on disk, before the rename (tests stop
// a write there). Calls Paths::Written() after a finished write.
std::string ReplaceFileSafely(const std::string& path, std::string_view bytes,
                              const std::function<void()>& beforeReplace = {});

// "<path>.broken-YYYYMMDD-HHMMSS" (with "-2", "-3"... when taken): where a file that is not
// ours is moved aside so that nothing in it is lost.
std::string BrokenFileAsideName(const std::string& path);

}  // namespace engine
