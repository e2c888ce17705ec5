/*
 * Counts races and best times by stage and turns them to and from JSON. AddRace and FromJson share
 * the same limits on stage numbers and times. FromJson gathers faults across the entries and then
 * rejects the whole text if there was one, so a partly read file never passes for a complete one.
 */
#include "records/StageRecords.h"

#include <charconv>
#include <climits>
#include <cmath>

#include <fmt/format.h>

namespace {
bool RealRaceTime(double seconds) {
  return std::isfinite(seconds) && seconds > 0 && seconds <= StageRecords::kMaxSeconds;
}

// Only plain decimal stage numbers: "07", "+7" or "7.0" are not keys the game writes.
std::optional<int> StageKey(std::string_view key) {
  // Four digits are enough for kMaxStage. Refusing a leading zero gives each stage one spelling,
  // so two keys cannot name the same stage.
  if (key.empty() || key.size() > 4 || key[0] == '0') return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
  // from_chars stops at the first character it cannot use, so "12a" yields 12 with end short of
  // the key's end and is refused here. "-7" does parse and falls to the range test below.
  if (error != std::errc{} || end != key.data() + key.size()) return std::nullopt;
  if (value < 1 || value > StageRecords::kMaxStage) return std::nullopt;
  return value;
}
}  // namespace

const StageRecord* StageRecords::Find(int stage) const {
  const auto it = stages_.find(stage);
  return it == stages_.end() ? nullptr : &it->second;
}

bool StageRecords::AddRace(int stage, bool won, double seconds) {
  if (stage < 1 || stage > kMaxStage) return false;
  // Creates the entry on a stage's first race, so a stage that was only ever lost still has a
  // count.
  StageRecord& record = stages_[stage];
  if (record.races < INT_MAX) ++record.races;
  if (!won || !RealRaceTime(seconds)) return false;
  // Kept at the file's millisecond resolution, so a tie read back from the file is no new best.
  const double kept = std::round(seconds * 1000) / 1000;
  // With a best of 41.234, a run of 41.2338 s also rounds to 41.234 and is not a new best.
  if (record.bestSeconds && !(kept < *record.bestSeconds)) return false;
  record.bestSeconds = kept;
  return true;
}

std::string StageRecords::ToJson() const {
  // Made an object explicitly, so no records give {} and not null. Ordered JSON keeps the map's
  // numeric order, with stage 2 before 10, where sorting the keys as text would swap them.
  nlohmann::ordered_json stages = nlohmann::ordered_json::object();
  for (const auto& [stage, record] : stages_) {
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    // Milliseconds are all a player can tell apart; the file stays short and stable.
    if (record.bestSeconds) entry["best_time"] = std::round(*record.bestSeconds * 1000) / 1000;
    entry["races"] = record.races;
    stages[std::to_string(stage)] = std::move(entry);
  }
  nlohmann::ordered_json root;
  root["stages"] = std::move(stages);
  return root.dump();
}

std::optional<StageRecords> StageRecords::FromJson(std::string_view text,
                                                   settings::JsonFaults& faults) {
  const std::optional<nlohmann::json> json = settings::ParseJson(text, faults);
  if (!json) return std::nullopt;
  const settings::JsonReader root(*json, faults);
  if (!root.ExpectObject()) return std::nullopt;
  StageRecords records;
  const settings::JsonReader stages = root.Child("stages");
  // A null value skips the loop and, without other faults, gives empty records.
  if (!stages.Value().is_null()) {
    if (!stages.Value().is_object()) {
      stages.Fault("should be an object of stages");
      return std::nullopt;
    }
    for (auto it = stages.Value().begin(); it != stages.Value().end(); ++it) {
      const settings::JsonReader entry = stages.Child(it.key());
      const std::optional<int> stage = StageKey(it.key());
      if (!stage) {
        entry.Fault(fmt::format("\"{}\" is not a stage number from 1 to {}",
                                settings::Printable(it.key()), kMaxStage));
        // Goes on to the next entry so that one pass collects the faults of them all; the check at
        // the end still refuses the file.
        continue;
      }
      if (!entry.ExpectObject()) continue;
      StageRecord record;
      entry.Read("races", record.races, 0, INT_MAX);
      if (entry.Has("best_time")) {
        const nlohmann::json& best = entry.Child("best_time").Value();
        // The type is tested first because get<double> throws on a string.
        if (!best.is_number() || !RealRaceTime(best.get<double>()))
          entry.Child("best_time")
              .Fault(fmt::format("should be a time from 0 to {} seconds", kMaxSeconds));
        else
          record.bestSeconds = best.get<double>();
      }
      records.stages_[*stage] = record;
    }
  }
  // One bad entry refuses all of them. LoadOnce then treats the file as broken, where dropping the
  // entry would let the next Save erase it.
  if (!faults.Empty()) return std::nullopt;
  return records;
}
