#include "flow/SaveData.h"

#include <climits>
#include <nlohmann/json.hpp>
#include <utility>

namespace {
void Increment(int& counter) {
  if (counter < INT_MAX) ++counter;
}
}  // namespace

void SaveData::WriteStageClear(int stageId, int stageMax, int score) {
  Increment(stage_clear_count);
  if (stageId == stageMax && !isFirstClear) isFirstClear = true;
  StageData* entry = GetStageDataFromStageId(stageId);
  if (!entry) {
    stage_data.push_back({stageId, 0, 0});
    entry = &stage_data.back();
  }
  Increment(entry->clear_count);
  if (entry->high_score < score) entry->high_score = score;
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
  return const_cast<StageData*>(std::as_const(*this).GetStageDataFromStageId(stageId));
}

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

std::optional<SaveData> SaveData::FromJson(std::string_view text, settings::JsonFaults& faults) {
  const auto json = settings::ParseJson(text, faults);
  if (!json) return std::nullopt;
  const settings::JsonReader root(*json, faults);
  if (!root.ExpectObject()) return std::nullopt;
  SaveData data;
  root.Read("stage_id", data.stage_id);
  root.Read("stage_clear_count", data.stage_clear_count);
  root.ReadList("stage_data", data.stage_data,
                [](const settings::JsonReader& in, StageData& entry) {
                  if (!in.ExpectObject()) return;
                  in.Read("stageId", entry.stageId);
                  in.Read("clear_count", entry.clear_count);
                  in.Read("high_score", entry.high_score);
                });
  root.Read("once", data.once);
  root.Read("isFirstClear", data.isFirstClear);
  if (!faults.Empty()) return std::nullopt;
  return data;
}
