#pragma once
// What the player has done on each stage beyond the save's progress: the best winning time and
// how often it was raced. Kept in a file of its own ("records.json") so that the save's format
// stays as it is:
//
// {"stages":{"3":{"best_time":41.234,"races":5},"4":{"races":1}}}
//
// A stage never won has no "best_time".
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "settings/JsonReader.h"

struct StageRecord {
  std::optional<double> bestSeconds;
  int races = 0;  // saturates at 2147483647
  bool operator==(const StageRecord&) const = default;
};

class StageRecords {
 public:
  // Larger than this is not a records file of ours (a few thousand stages fit in 200 KB).
  static constexpr size_t kMaxFileBytes = size_t{256} << 10;
  // Longer than any race the game can last; a time beyond it is a damaged file.
  static constexpr double kMaxSeconds = 3600;
  static constexpr int kMaxStage = 9999;

  // Null for a stage never raced.
  const StageRecord* Find(int stage) const;
  // Counts a race of `stage`; a win in `seconds` faster than the best (or the first win) becomes
  // the best. True when it did. Stages outside 1..kMaxStage and times that are not a real race's
  // are not kept.
  bool AddRace(int stage, bool won, double seconds);
  bool Empty() const { return stages_.empty(); }

  std::string ToJson() const;
  // Null, with the faults, when the text is not such a file: every entry must read.
  static std::optional<StageRecords> FromJson(std::string_view text, settings::JsonFaults& faults);

  bool operator==(const StageRecords&) const = default;

 private:
  std::map<int, StageRecord> stages_;
};
