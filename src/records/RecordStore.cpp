/*
 * Keeps records and the current stage's ghost in memory and mirrors them to files. Reads go
 * through ReadOwnFile and writes through WriteFile, and both report failure as text for the log.
 * The first reason given to StopWriting blocks all later writes of either kind, while the copies
 * in memory go on working. StopWriting has to come before LoadOnce if a broken records file is to
 * stay in place.
 */
#include "records/RecordStore.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SafeFile.h"
#include "engine/core/TextFile.h"

namespace {
// A link could point a read (and a move aside) anywhere; ours are always plain files.
engine::TextFileResult ReadOwnFile(const std::string& path, size_t maxBytes) {
  std::error_code ec;
  // symlink_status looks at the link itself, where status would follow it. A missing file is no
  // link and goes on to ReadTextFile, which reports it as missing.
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) {
    engine::TextFileResult link;
    link.error = "a link, not a regular file";
    return link;
  }
  return engine::ReadTextFile(path, maxBytes);
}

// Returns the reason for a failure and an empty string on success, the same form as
// notWritingReason_, so the callers test both alike.
std::string WriteFile(const std::string& path, const std::string& bytes) {
  const std::filesystem::path dir = std::filesystem::path(path).parent_path();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return "data folder " + dir.string() + ": " + ec.message();
  return engine::ReplaceFileSafely(path, bytes, RecordStore::s_BeforeReplaceForTesting);
}
}  // namespace

std::string RecordStore::RecordsPath() {
  return engine::Paths::PersistentDataPath() + "/records.json";
}

std::string RecordStore::GhostPath(int stage) {
  return engine::Paths::PersistentDataPath() + "/ghost_" + std::to_string(stage) + ".bin";
}

void RecordStore::StopWriting(std::string reason) {
  if (notWritingReason_.empty()) notWritingReason_ = std::move(reason);
}

void RecordStore::LoadOnce() {
  if (loaded_) return;
  // Set before the read, so a failed load is not tried again and cannot wipe records gathered
  // since.
  loaded_ = true;
  records_ = {};
  const std::string path = RecordsPath();
  const engine::TextFileResult read = ReadOwnFile(path, StageRecords::kMaxFileBytes);
  if (read.missing || (read.text && read.text->empty())) return;
  // A file that is too large passes this test: it counts as broken, with read.error as its fault,
  // and can be moved aside like one that does not parse.
  if (!read.text && !read.tooLarge) {
    engine::log::Warning(
        "Records file {0} cannot be read ({1}); it is left as it is, and this run's records will "
        "not be kept",
        path, read.error);
    StopWriting("the records file cannot be read (" + read.error + ")");
    return;
  }
  settings::JsonFaults faults;
  std::optional<StageRecords> parsed;
  if (read.text) parsed = StageRecords::FromJson(*read.text, faults);
  if (parsed) {
    records_ = std::move(*parsed);
    return;
  }
  const std::string fault = read.text ? faults.Summary() : read.error;
  if (!Writes()) {
    // Moving it is writing too; the game that may write will.
    engine::log::Warning("Records file {0} is not a records file ({1}); it is left as it is", path,
                         fault);
    return;
  }
  const std::string aside = engine::BrokenFileAsideName(path);
  // The rename leaves the path free, so the next Save writes a new file there and the broken one
  // survives under its other name.
  if (std::rename(path.c_str(), aside.c_str()) == 0) {
    engine::log::Warning(
        "Records file {0} is not a records file ({1}); moved it to {2} and "
        "started from empty records",
        path, fault, aside);
  } else {
    engine::log::Warning(
        "Records file {0} is not a records file ({1}) and could not be moved aside; it is left "
        "as it is, and this run's records will not be kept",
        path, fault);
    // Without this the next Save would replace the very file the warning says is left as it is.
    StopWriting("the broken records file could not be moved aside");
  }
}

bool RecordStore::Save() {
  const std::string path = RecordsPath();
  std::string reason = notWritingReason_;
  if (reason.empty()) reason = WriteFile(path, records_.ToJson());
  if (reason.empty()) return true;
  engine::log::Error("Records file {0} not written: {1}", path, reason);
  return false;
}

std::optional<GhostRun> RecordStore::LoadGhost(int stage) {
  const std::string path = GhostPath(stage);
  const engine::TextFileResult read = ReadOwnFile(path, GhostRun::kMaxFileBytes);
  if (read.missing) return std::nullopt;
  // Starts as the read error for the case where there is no text; a failed Decode puts its own
  // reason in its place.
  std::string fault = read.error;
  std::optional<GhostRun> run;
  if (read.text) run = GhostRun::Decode(*read.text, stage, fault);
  if (!run)
    engine::log::Warning("Ghost file {0} is ignored ({1}); the next best run replaces it", path,
                         fault);
  return run;
}

bool RecordStore::SaveGhost(const GhostRun& run) {
  const std::string path = GhostPath(run.Stage());
  std::string reason = notWritingReason_;
  if (reason.empty()) reason = WriteFile(path, run.Encode());
  if (reason.empty()) return true;
  engine::log::Error("Ghost file {0} not written: {1}", path, reason);
  return false;
}

const GhostRun* RecordStore::GhostFor(int stage) {
  // A stage without a usable ghost is remembered as well, so its file is not read again until the
  // stage changes. A new store starts at stage 0 and answers null for it without touching the
  // disk.
  if (ghostStage_ != stage) {
    ghostStage_ = stage;
    ghost_ = LoadGhost(stage);
  }
  return ghost_ ? &*ghost_ : nullptr;
}

void RecordStore::KeepGhost(GhostRun run) {
  // Written before the move below empties run. A failed write is only logged, and the ghost still
  // serves from memory.
  SaveGhost(run);
  ghostStage_ = run.Stage();
  ghost_ = std::move(run);
}
