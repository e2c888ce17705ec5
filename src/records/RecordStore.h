#pragma once
// The records file and the ghost files in the data folder, read without trusting them and
// written the way the save is (a temporary file of their own, synced, renamed over). One per
// world, loaded once, so the records of a run that may not write still count in memory.
//
// Records: a missing file is a fresh start; a file that is not a records file is moved aside
// beside it with a warning and the run starts from empty records; one that cannot be read (not a
// regular file, a link, a read error) is left alone and this run writes no records. Ghosts: one
// that is broken, foreign or cannot be read is ignored with a warning, and the next new best
// replaces it.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "records/GhostRun.h"
#include "records/StageRecords.h"

class RecordStore {
 public:
  static std::string RecordsPath();
  static std::string GhostPath(int stage);

  // Reads the file the first time only; a store that may not write leaves a broken one where it
  // is.
  void LoadOnce();
  StageRecords& Records() { return records_; }
  const StageRecords& Records() const { return records_; }

  // Nothing more is written this run; the first reason is kept for the log.
  void StopWriting(std::string reason);
  bool Writes() const { return notWritingReason_.empty(); }
  // False, logged with the path and the reason, when the file was not written.
  bool Save();

  // Null (with a warning unless there is no file) when the stage has no usable ghost.
  static std::optional<GhostRun> LoadGhost(int stage);
  bool SaveGhost(const GhostRun& run);
  // The ghost of `stage`: the one kept last, else its file's (read when the stage changes).
  const GhostRun* GhostFor(int stage);
  // Makes `run` its stage's ghost, in memory and in its file.
  void KeepGhost(GhostRun run);

  // The best time a race set, taken once (the headless runner's race line).
  void NoteNewBest(double seconds) { newBest_ = seconds; }
  std::optional<double> TakeNewBest() { return std::exchange(newBest_, std::nullopt); }

  // Runs with a new file on disk, before it replaces the old one; tests stop a write there.
  static inline std::function<void()> s_BeforeReplaceForTesting;

 private:
  StageRecords records_;
  std::optional<GhostRun> ghost_;
  int ghostStage_ = 0;
  std::optional<double> newBest_;
  std::string notWritingReason_;
  bool loaded_ = false;
};
