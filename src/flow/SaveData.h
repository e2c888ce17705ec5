#pragma once
// The player's progress, the whole content of the save file. Field names are the file's keys.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/JsonReader.h"

class SaveData {
 public:
  struct StageData {
    int stageId = 0;
    int clear_count = 0;  // saturates at 2147483647
    int high_score = 0;
    bool operator==(const StageData&) const = default;
  };

  int stage_id = 0;           // the stage to play next
  int stage_clear_count = 0;  // stages won in total; saturates at 2147483647
  // In the order in which stages were first won.
  std::vector<StageData> stage_data;
  bool once = false;          // the level-clear event has gone out
  bool isFirstClear = false;  // the last stage has been won at least once

  // Records a win of `stageId`.
  void WriteStageClear(int stageId, int stageMax, int score);
  // 0 for a stage that was never won.
  int GetClearCount(int stageId) const;
  int GetHighScore(int stageId) const;

  // One line, keys in field order, no extra white space:
  // {"stage_id":1,"stage_clear_count":0,"stage_data":[],"once":false,"isFirstClear":false}
  std::string ToJson() const;
  // Keys match field names exactly; missing (or null) keys keep their defaults and other keys are
  // ignored. Null, with the faults, when the text is not such a record.
  static std::optional<SaveData> FromJson(std::string_view text, settings::JsonFaults& faults);
  // For a damaged save: any JSON object gives a record, each field that has the wrong type keeps
  // its default and a stage entry with a wrong field is dropped. Null when the text is not a JSON
  // object at all.
  static std::optional<SaveData> FromJsonKeepingGoodFields(std::string_view text,
                                                           settings::JsonFaults& faults);

  // Makes a record read from a file possible again, keeping every readable value: a negative
  // count becomes 0, and a stage's later entries are merged into its first one (clear counts
  // added up, saturating; the best high score). Says what was mended, one phrase each; empty
  // when nothing was.
  std::vector<std::string> MendImpossibleValues();

  bool operator==(const SaveData&) const = default;

 private:
  const StageData* GetStageDataFromStageId(int stageId) const;
  StageData* GetStageDataFromStageId(int stageId);
};
