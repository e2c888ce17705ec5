#pragma once
// Owns the progress record and its file, persistent data directory + "/savedata.json".
// Loading never fails outwards and never costs a save: a file that is not a save record is moved
// aside (kept beside it under a name with the time) before a fresh record replaces it, and a file
// that cannot be read at all is left alone and this run keeps its progress in memory only. The
// data folder is locked for the run, so that a second game on the same folder plays without
// saving instead of tearing the file (a folder that cannot be locked is treated the same way).
// Writing goes through engine::WriteTextFileSafely, so that a crash or a power loss mid-write
// leaves the previous save whole; what killed writers leave is removed once the lock is held.
#include <functional>
#include <optional>
#include <string>

#include "flow/SaveData.h"
#include "framework/SingletonComponent.h"

namespace Common::SaveManagment {

struct SaveRunStatus {
  int asked = 0;   // saves asked for
  int failed = 0;  // of those, not written
  bool lastFailed = false;
};

class SaveDataManager : public SingletonComponent<SaveDataManager> {
 public:
  // The record in memory; null until the first load. Only the manager replaces it.
  ::SaveData* SaveData() { return m_SaveData ? &*m_SaveData : nullptr; }
  const ::SaveData* SaveData() const { return m_SaveData ? &*m_SaveData : nullptr; }
  bool IsLoading() const { return m_IsLoading; }
  // A load has finished, with the file's record or a fresh one.
  bool IsLoaded() const { return m_IsLoaded; }
  // The record was made fresh, not read from a file, and has not been written yet.
  bool IsNewData() const { return m_IsNewData; }

  // Synchronous. A missing or empty file gives a fresh record quietly. A file that is not a
  // save record is moved aside with a warning naming both paths; its readable fields are kept
  // when it is a JSON object, and that mended record is written at once. A file that cannot be read
  // (not a regular file, a read error) or cannot be moved aside gives a fresh record, stays as it
  // is, and turns saving off for the run.
  void LoadSaveData();
  // Synchronous. False, with an error naming the path and the reason, when the file could not
  // be written (or saving is off for this run); the record stays in memory and IsNewData keeps
  // its value.
  bool SaveCurrentProgress();
  // Why this run does not write the save; empty while it does.
  const std::string& NotSavingReason() const { return m_NotSavingReason; }
  // True when the file cannot be opened for exclusive reading and writing (missing included).
  bool IsSaveFileLocked() const;
  static void DeleteSaveData();
  // Persistent data directory + "/savedata.json"; for log lines about the file's content.
  static std::string SavePath();

  // What the saves of this process came to, for the exit code: the manager dies with the world.
  static const SaveRunStatus& RunStatus() { return s_RunStatus; }
  static void ResetRunStatus() { s_RunStatus = {}; }
  // A save larger than this is not one of ours.
  static constexpr size_t kMaxSaveBytes = size_t{1} << 20;

  ~SaveDataManager() override;

  // Runs after the temporary file is on disk and before it replaces the save; tests use it to
  // stop a write halfway. Empty in the game.
  static inline std::function<void()> s_BeforeReplaceForTesting;

 private:
  // Takes the data folder's lock once; false (saving off) when another game holds it.
  void LockDataFolder();
  bool Fail(const std::string& reason);
  // Mends the loaded record's impossible values, with a warning that lists them.
  void Mend();
  void StopSaving(std::string reason);

  static inline SaveRunStatus s_RunStatus;
  std::optional<::SaveData> m_SaveData;
  std::string m_NotSavingReason;
  int m_FolderLock = -1;
  bool m_TriedLock = false;
  bool m_IsLoading = false;
  bool m_IsLoaded = false;
  bool m_IsNewData = false;
};

}  // namespace Common::SaveManagment
