/*
 * Reads the progress record from disk, repairs it, and writes it back, with at most one running
 * game as the folder's writer. LoadSaveData has to come before SaveCurrentProgress: it takes the
 * folder lock, fills m_SaveData on every path, and records through StopSaving anything that rules
 * out writing. SaveCurrentProgress checks that reason before it touches the disk. Save results are
 * counted in the static s_RunStatus, which outlives the manager.
 */
#include "flow/SaveDataManager.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SafeFile.h"
#include "engine/core/TextFile.h"

namespace Common::SaveManagment {
namespace {
std::string ErrnoText(int error) {
  return std::strerror(error);
}
}  // namespace

std::string SaveDataManager::SavePath() {
  return engine::Paths::PersistentDataPath() + "/savedata.json";
}

// Closing the descriptor is what releases the folder's flock; -1 means it was never taken.
SaveDataManager::~SaveDataManager() {
  if (m_FolderLock >= 0) ::close(m_FolderLock);
}

// The first cause wins and nothing here clears it, so once saving is off it stays off for this
// manager. If the folder is in use and the file is unreadable too, the reason still names the
// folder.
void SaveDataManager::StopSaving(std::string reason) {
  if (m_NotSavingReason.empty()) m_NotSavingReason = std::move(reason);
}

void SaveDataManager::LockDataFolder() {
  // One attempt per manager, whatever came of it. A second open of the folder would get its own
  // lock owner, and its flock would clash with the lock already held, so a reload would turn
  // saving off.
  if (m_TriedLock) return;
  m_TriedLock = true;
  const std::filesystem::path dir = std::filesystem::path(SavePath()).parent_path();
  std::error_code ec;
  // The error code is not looked at: if the folder could not be made, the open that follows fails
  // and reports it.
  std::filesystem::create_directories(dir, ec);
  // A lock that cannot be taken is as good as one held by another game: saving without it
  // could tear the file under that game.
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    // Copied before logging, since calls made there may overwrite errno.
    const std::string error = ErrnoText(errno);
    engine::log::Warning(
        "Data folder {0} cannot be locked ({1}); this game plays on without saving its progress",
        dir.string(), error);
    StopSaving("the data folder " + dir.string() + " cannot be locked (" + error + ")");
    return;
  }
  // LOCK_NB makes this return at once when the lock is held, so loading never waits for the other
  // game to quit.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    engine::log::Warning(
        "Data folder {0} is in use by another running game; this one plays on without saving its "
        "progress",
        dir.string());
    StopSaving("another running game uses the data folder " + dir.string());
    return;
  }
  // Must stay open as long as this manager may write.
  m_FolderLock = fd;
  // With the lock held no other writer is at work here: what is left is from a killed one.
  if (const int removed = engine::RemoveStaleTemporaryFiles(dir); removed > 0)
    engine::log::Info("Data folder {0}: removed {1} temporary file(s) left by an interrupted write",
                      dir.string(), removed);
}

// Loading again replaces the record in memory, including progress not yet saved.
void SaveDataManager::LoadSaveData() {
  m_IsLoading = true;
  LockDataFolder();
  const std::string path = SavePath();
  const auto fresh = [this] {
    m_SaveData = ::SaveData{};
    m_IsNewData = true;
  };
  // The cap is 1 << 20 = 1048576 bytes. A file over it that comes back without text is treated as
  // a broken record, not as an unreadable file: it is moved aside, with read.error as the stated
  // fault.
  const engine::TextFileResult read = engine::ReadTextFile(path, kMaxSaveBytes);
  if (read.missing) {
    fresh();  // the first launch
  } else if (!read.text && !read.tooLarge) {
    // Nothing can be moved aside safely, so the file stays and is never replaced.
    engine::log::Warning(
        "Save file {0} cannot be read ({1}); it is left as it is, and the progress of this run "
        "will not be kept",
        path, read.error);
    StopSaving("the save file cannot be read (" + read.error + ")");
    fresh();
  } else if (read.text && read.text->empty()) {
    // Nothing to preserve here, so there is no move aside and the next save simply replaces the
    // file.
    fresh();
  } else {
    settings::JsonFaults faults;
    std::optional<::SaveData> parsed;
    if (read.text) parsed = ::SaveData::FromJson(*read.text, faults);
    if (parsed) {
      m_SaveData = std::move(*parsed);
      m_IsNewData = false;
      // A record can parse and still hold a negative count or a duplicate stage. Mending changes
      // memory only; the file gets the result with the next save.
      Mend();
    } else {
      const std::string fault = read.text ? faults.Summary() : read.error;
      settings::JsonFaults ignored;
      std::optional<::SaveData> kept;
      if (read.text) kept = ::SaveData::FromJsonKeepingGoodFields(*read.text, ignored);
      // Resetting here sends the load to fresh(), so IsNewData is true and no write follows at
      // once.
      if (kept && *kept == ::SaveData{}) kept.reset();  // nothing readable was in it
      const std::string aside = engine::BrokenFileAsideName(path);
      // The move must come before any save, because a save replaces whatever stands at this path.
      // If the move fails, saving goes off to protect the original, yet readable fields are still
      // used in memory.
      if (::rename(path.c_str(), aside.c_str()) == 0) {
        engine::log::Warning("Save file {0} is not a save record ({1}); moved it to {2} and {3}",
                             path, fault, aside,
                             kept ? "kept its readable fields" : "started a new record");
      } else {
        const std::string error = ErrnoText(errno);
        engine::log::Warning(
            "Save file {0} is not a save record ({1}) and could not be moved aside ({2}); it is "
            "left as it is, and the progress of this run will not be kept",
            path, fault, error);
        StopSaving("the broken save file could not be moved aside (" + error + ")");
      }
      if (kept) {
        m_SaveData = std::move(*kept);
        m_IsNewData = false;
        Mend();
        // The mended record goes to disk at once: a run that ends before its first save must
        // not leave only the broken copy behind.
        if (m_NotSavingReason.empty()) SaveCurrentProgress();
      } else {
        fresh();
      }
    }
  }
  m_IsLoading = false;
  m_IsLoaded = true;
}

void SaveDataManager::Mend() {
  const std::vector<std::string> mended = m_SaveData->MendImpossibleValues();
  if (mended.empty()) return;
  // A hostile file could list thousands: the first few say enough.
  constexpr size_t kShown = 8;
  std::string list;
  for (size_t i = 0; i < std::min(mended.size(), kShown); ++i)
    list += (list.empty() ? "" : "; ") + mended[i];
  // With 11 phrases the list shows eight and ends in "; and 3 more".
  if (mended.size() > kShown) list += "; and " + std::to_string(mended.size() - kShown) + " more";
  engine::log::Warning("Save file {0} held impossible values ({1}); mended them", SavePath(), list);
}

// Returns false so that callers can report and leave in one statement. lastFailed stays set until
// a later save succeeds or the status is reset.
bool SaveDataManager::Fail(const std::string& reason) {
  engine::log::Error("Save file {0} could not be written: {1}", SavePath(), reason);
  ++s_RunStatus.failed;
  s_RunStatus.lastFailed = true;
  return false;
}

bool SaveDataManager::SaveCurrentProgress() {
  const std::string path = SavePath();
  if (!m_SaveData) {
    // Writing "nothing" would wipe the progress on disk.
    engine::log::Error("Save file {0} not written: no record has been loaded", path);
    return false;
  }
  // Counting starts here: a call without a record leaves the status untouched, while one made with
  // saving off counts as asked and failed.
  ++s_RunStatus.asked;
  if (!m_NotSavingReason.empty()) return Fail(m_NotSavingReason);
  const std::filesystem::path dir = std::filesystem::path(path).parent_path();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return Fail("data folder " + dir.string() + ": " + ec.message());

  // An empty string means success, so the flags after it change only once the new file is in
  // place.
  if (const std::string reason =
          engine::ReplaceFileSafely(path, m_SaveData->ToJson(), s_BeforeReplaceForTesting);
      !reason.empty())
    return Fail(reason);
  m_IsNewData = false;
  s_RunStatus.lastFailed = false;
  return true;
}

// Probes a lock on the file itself, separate from the folder lock, so this manager's own lock does
// not make it true. The probe lock is dropped at once, so the answer holds only for that moment.
bool SaveDataManager::IsSaveFileLocked() const {
  const int fd = ::open(SavePath().c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return true;
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  if (!locked) ::flock(fd, LOCK_UN);
  ::close(fd);
  return locked;
}

// Removes the file only: the record in memory stays, and a later save writes it out again. A file
// that is already missing is not an error.
void SaveDataManager::DeleteSaveData() {
  std::error_code ec;
  std::filesystem::remove(SavePath(), ec);
  if (ec) engine::log::Error("Save file {0} could not be deleted: {1}", SavePath(), ec.message());
}

}  // namespace Common::SaveManagment
