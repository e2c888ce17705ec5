/*
 * Builds a stage from JSON text, gathering faults along the way instead of stopping at the first
 * bad value. Parse reads the sections, then the player's block, then the rival's, while
 * ReadSection and ReadBridge handle single list elements. All of them write into one local stage
 * and one shared fault list, and the stage is handed out only if that list is empty at the end.
 */
#include "settings/StageSettingsData.h"

#include <array>

#include <fmt/format.h>

#include "util/EnumNames.h"

namespace StageSettings {
namespace {
using settings::JsonReader;

constexpr const auto& kBridgeTypeNames = util::kEnumNames<BridgeData::BridgeType>;
constexpr const auto& kBridgePasserNames = util::kEnumNames<GameDefine::BridgePasser>;

// Bounds far beyond any playable stage that keep the stage build quick and the numbers sane.
constexpr size_t kMaxSections = 100;
constexpr size_t kMaxBridges = 16;
constexpr size_t kMaxObstacles = 256;
constexpr float kMaxInterval = 100.0f;
constexpr float kMaxOffset = 1000.0f;

void ReadLevels(const JsonReader& in, std::string_view key, std::vector<int32_t>& out) {
  in.ReadList(
      key, out,
      [](const JsonReader& e, int32_t& value) {
        // A null element is passed over before AsInt, so its slot keeps the value it came with.
        if (!e.Value().is_null())
          if (auto i = e.AsInt()) value = *i;
      },
      kMaxObstacles);
}

// Wall and enemy fields are both read whatever Type says, so a fault in the list this bridge does
// not use still refuses the whole stage.
void ReadBridge(const JsonReader& in, BridgeData& out) {
  if (!in.ExpectObject()) return;
  in.ReadEnum("Type", out.m_Type, kBridgeTypeNames);
  in.ReadEnum("BridgePasser", out.m_BridgePasser, kBridgePasserNames);
  in.Read("WallTemplate", out.m_WallTemplate);
  in.Read("WallInstanceInterval", out.m_WallInstanceInterval, 0.0f, kMaxInterval);
  ReadLevels(in, "WallStepList", out.m_WallStepList);
  in.Read("EnemyTemplate", out.m_EnemyTemplate);
  in.Read("EnemyInstanceInterval", out.m_EnemyInstanceInterval, 0.0f, kMaxInterval);
  ReadLevels(in, "EnemyLevelList", out.m_EnemyLevelList);
}

void ReadSection(const JsonReader& in, SectionData& out) {
  if (!in.ExpectObject()) return;
  in.Read("MaterialInstanceNumList", out.m_MaterialInstanceNumList);
  in.ReadList("BridgeDataList", out.m_BridgeDataList, ReadBridge, kMaxBridges);
}
}  // namespace

std::optional<StageSettingsData> StageSettingsData::Parse(std::string_view text,
                                                          settings::JsonFaults& faults) {
  const auto json = settings::ParseJson(text, faults);
  if (!json) return std::nullopt;
  const JsonReader root(*json, faults);
  if (!root.ExpectObject()) return std::nullopt;
  StageSettingsData stage;
  root.ReadList("SectionDataList", stage.m_SectionDataList, ReadSection, kMaxSections);
  // Without sections the goal is at the start: the race would be "won" at once.
  if (root.Has("SectionDataList") && root.Child("SectionDataList").Value().is_array() &&
      root.Child("SectionDataList").Value().empty())
    root.Child("SectionDataList").Fault("a stage needs at least one section");
  // A null block is skipped, leaving the defaults of m_PlayerData; the rival's block below works
  // the same way.
  if (const auto player = root.Child("PlayerData"); !player.Value().is_null()) {
    if (player.ExpectObject()) {
      player.Read("PlayerTemplate", stage.m_PlayerData.m_PlayerTemplate);
      player.Read("InstancePosOffset", stage.m_PlayerData.m_InstancePosOffset, -kMaxOffset,
                  kMaxOffset);
    }
  }
  if (const auto com = root.Child("Com1Data"); !com.Value().is_null()) {
    if (com.ExpectObject()) {
      com.Read("ComTemplate", stage.m_Com1Data.m_ComTemplate);
      com.Read("InstancePosOffset", stage.m_Com1Data.m_InstancePosOffset, -kMaxOffset, kMaxOffset);
      // The rival's pace fields; each fault names what the number scales.
      const auto readScale = [&com](const char* key, const char* what, float& out, double lo,
                                    double hi) {
        com.Read(key, out);
        // Negating the in-range test also catches NaN, which fails both comparisons. A speed scale
        // of 5 fails 5 <= 4 and is reported. The limits are doubles, and 0.9 stored as a float is
        // slightly below 0.9, so the top strength itself passes.
        if (!(out >= lo && out <= hi))
          com.Child(key).Fault(fmt::format("{} {} is outside {} to {}", what, out, lo, hi));
      };
      ComData& data = stage.m_Com1Data;
      readScale("MoveSpeedScale", "speed scale", data.m_MoveSpeedScale, ComData::kMinMoveSpeedScale,
                ComData::kMaxMoveSpeedScale);
      // Has to be read before the easing strength, which copies this field when its own key is
      // absent: a lone CatchUpStrength of 0.5 gives an easing of 0.5 too.
      readScale("CatchUpStrength", "catch-up strength", data.m_CatchUpStrength, 0.0f,
                ComData::kMaxCatchUpStrength);
      // Left out, the rival eases off as hard as it pushes (the meaning of older files).
      if (com.Has("CatchUpEaseStrength"))
        readScale("CatchUpEaseStrength", "catch-up easing strength", data.m_CatchUpEaseStrength,
                  0.0f, ComData::kMaxCatchUpStrength);
      else
        data.m_CatchUpEaseStrength = data.m_CatchUpStrength;
      // Checked even when both strengths are 0, so a range of 0.5 refuses a stage that has pacing
      // switched off.
      readScale("CatchUpRange", "catch-up range", data.m_CatchUpRange, ComData::kMinCatchUpRange,
                ComData::kMaxCatchUpRange);
    }
  }
  // Faults already in the list when Parse was called count as well, so callers pass a fresh one
  // for each file.
  if (!faults.Empty()) return std::nullopt;
  return stage;
}

}  // namespace StageSettings
