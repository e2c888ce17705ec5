#pragma once
// Owns the progress record and its file, persistent data directory + "/savedata.json".
// Loading never fails outwards: anything unreadable gives a fresh record. Writing goes through a
// temporary file that is flushed to disk and renamed over the old save, so that a crash or a
// power loss mid-write leaves the previous save whole.
#include <functional>
#include <optional>
#include <string>

#include "flow/SaveData.h"
#include "framework/SingletonComponent.h"

namespace Common::SaveManagment {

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

  // Synchronous. A missing or empty file gives a fresh record quietly; a file that cannot be
  // read or is not a save record gives a fresh record and a warning.
  void LoadSaveData();
  // Synchronous. False, with an error naming the path and the reason, when the file could not
  // be written; the record stays in memory and IsNewData keeps its value.
  bool SaveCurrentProgress();
  // True when the file cannot be opened for exclusive reading and writing (missing included).
  bool IsSaveFileLocked() const;
  static void DeleteSaveData();
  // Persistent data directory + "/savedata.json"; for log lines about the file's content.
  static std::string SavePath();

  // Runs after the temporary file is on disk and before it replaces the save; tests use it to
  // stop a write halfway. Empty in the game.
  static inline std::function<void()> s_BeforeReplaceForTesting;

 private:
  std::optional<::SaveData> m_SaveData;
  bool m_IsLoading = false;
  bool m_IsLoaded = false;
  bool m_IsNewData = false;
};

}  // namespace Common::SaveManagment
