/*
 * Holds the player's progress and converts it to and from JSON. Both readers go through
 * ReadRecord, which collects faults as it goes: the strict one rejects the record on any fault,
 * the tolerant one keeps what could be read. MendImpossibleValues then deals with values that
 * parse but cannot be true, and WriteStageClear updates the record after a win.
 */
#include "flow/SaveData.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>

namespace {
// Stops at INT_MAX, since overflowing a signed int is undefined behaviour.
void Increment(int& counter) {
  if (counter < INT_MAX) ++counter;
}
}  // namespace

void SaveData::WriteStageClear(int stageId, int stageMax, int score) {
  Increment(stage_clear_count);
  // Becomes true with the first clear of the last stage and is not reset here, so it means the
  // whole list has been finished once.
  if (stageId == stageMax && !isFirstClear) isFirstClear = true;
  StageData* entry = GetStageDataFromStageId(stageId);
  if (!entry) {
    stage_data.push_back({stageId, 0, 0});
    // Taken after push_back, which may move the whole vector.
    entry = &stage_data.back();
  }
  Increment(entry->clear_count);
  if (entry->high_score < score) entry->high_score = score;
}

// Returns one line for each repair, empty when nothing was wrong. Entries keep the order in which
// their stage first appears.
std::vector<std::string> SaveData::MendImpossibleValues() {
  std::vector<std::string> mended;
  if (stage_clear_count < 0) {
    mended.push_back("stage_clear_count " + std::to_string(stage_clear_count) + " made 0");
    stage_clear_count = 0;
  }
  std::vector<StageData> merged;
  for (StageData entry : stage_data) {
    if (entry.clear_count < 0) {
      mended.push_back("stage " + std::to_string(entry.stageId) + " clear_count " +
                       std::to_string(entry.clear_count) + " made 0");
      // Done before merging, so a negative count cannot lower the total of a duplicate.
      entry.clear_count = 0;
    }
    StageData* first = nullptr;
    for (StageData& kept : merged)
      if (kept.stageId == entry.stageId) first = &kept;
    if (!first) {
      merged.push_back(entry);
      continue;
    }
    mended.push_back("stage " + std::to_string(entry.stageId) + " listed twice, merged");
    // Summed in 64 bits and capped, as two large counts would overflow an int. Entries with 3 and
    // 4 clears and scores 50 and 80 become one with 7 clears and score 80.
    first->clear_count = static_cast<int>(
        std::min<int64_t>(INT_MAX, int64_t{first->clear_count} + entry.clear_count));
    first->high_score = std::max(first->high_score, entry.high_score);
  }
  stage_data = std::move(merged);
  return mended;
}

int SaveData::GetClearCount(int stageId) const {
  const StageData* entry = GetStageDataFromStageId(stageId);
  return entry ? entry->clear_count : 0;
}

int SaveData::GetHighScore(int stageId) const {
  const StageData* entry = GetStageDataFromStageId(stageId);
  return entry ? entry->high_score : 0;
}

const SaveData::StageData* SaveData::GetStageDataFromStageId(int stageId) const {
  for (const StageData& entry : stage_data)
    if (entry.stageId == stageId) return &entry;
  return nullptr;
}

SaveData::StageData* SaveData::GetStageDataFromStageId(int stageId) {
  // The cast is sound because this object is not const here. The pointer is good only until
  // stage_data grows or is replaced.
  return const_cast<StageData*>(std::as_const(*this).GetStageDataFromStageId(stageId));
}

// The ordered type writes keys in the order they are set here. ReadRecord looks them up by the
// same names, so a rename must be made in both.
std::string SaveData::ToJson() const {
  nlohmann::ordered_json stages = nlohmann::ordered_json::array();
  for (const StageData& entry : stage_data) {
    nlohmann::ordered_json e;
    e["stageId"] = entry.stageId;
    e["clear_count"] = entry.clear_count;
    e["high_score"] = entry.high_score;
    stages.push_back(std::move(e));
  }
  nlohmann::ordered_json root;
  root["stage_id"] = stage_id;
  root["stage_clear_count"] = stage_clear_count;
  root["stage_data"] = std::move(stages);
  root["once"] = once;
  root["isFirstClear"] = isFirstClear;
  return root.dump();
}

namespace {
// Null when the text is not a JSON object; otherwise the record with every readable field, and
// the faults of the others.
std::optional<SaveData> ReadRecord(std::string_view text, settings::JsonFaults& faults) {
  const auto json = settings::ParseJson(text, faults);
  if (!json) return std::nullopt;
  const settings::JsonReader root(*json, faults);
  if (!root.ExpectObject()) return std::nullopt;
  SaveData data;
  root.Read("stage_id", data.stage_id);
  root.Read("stage_clear_count", data.stage_clear_count);
  std::vector<bool> damaged;
  root.ReadList("stage_data", data.stage_data,
                [&faults, &damaged](const settings::JsonReader& in, SaveData::StageData& entry) {
                  // A rise in the fault total while this entry is read marks it as damaged.
                  const size_t before = faults.Total();
                  if (in.ExpectObject()) {
                    in.Read("stageId", entry.stageId);
                    in.Read("clear_count", entry.clear_count);
                    in.Read("high_score", entry.high_score);
                  }
                  damaged.push_back(faults.Total() != before);
                });
  // Filters only when there is exactly one flag per entry; otherwise the indices would not match.
  if (damaged.size() == data.stage_data.size()) {
    size_t kept = 0;
    for (size_t i = 0; i < data.stage_data.size(); ++i)
      if (!damaged[i]) data.stage_data[kept++] = data.stage_data[i];
    // With flags good, damaged, good, entries 0 and 2 move to places 0 and 1 and the size becomes
    // 2.
    data.stage_data.resize(kept);
  }
  root.Read("once", data.once);
  root.Read("isFirstClear", data.isFirstClear);
  return data;
}
}  // namespace

std::optional<SaveData> SaveData::FromJson(std::string_view text, settings::JsonFaults& faults) {
  auto data = ReadRecord(text, faults);
  // Faults already in the collection when the call is made also reject the record, so pass an
  // empty one.
  if (!faults.Empty()) return std::nullopt;
  return data;
}

// Null only when the text is not a JSON object; the caller must look at the faults to learn what
// was dropped.
std::optional<SaveData> SaveData::FromJsonKeepingGoodFields(std::string_view text,
                                                            settings::JsonFaults& faults) {
  return ReadRecord(text, faults);
}
