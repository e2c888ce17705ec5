#include "settings/StageSettingsData.h"

#include <array>

#include "util/EnumNames.h"

namespace StageSettings {
namespace {
using settings::JsonReader;

constexpr const auto& kBridgeTypeNames = util::kEnumNames<BridgeData::BridgeType>;
constexpr const auto& kBridgePasserNames = util::kEnumNames<GameDefine::BridgePasser>;

void ReadBridge(const JsonReader& in, BridgeData& out) {
  if (!in.ExpectObject()) return;
  in.ReadEnum("Type", out.m_Type, kBridgeTypeNames);
  in.ReadEnum("BridgePasser", out.m_BridgePasser, kBridgePasserNames);
  in.Read("WallTemplate", out.m_WallTemplate);
  in.Read("WallInstanceInterval", out.m_WallInstanceInterval);
  in.Read("WallStepList", out.m_WallStepList);
  in.Read("EnemyTemplate", out.m_EnemyTemplate);
  in.Read("EnemyInstanceInterval", out.m_EnemyInstanceInterval);
  in.Read("EnemyLevelList", out.m_EnemyLevelList);
}

void ReadSection(const JsonReader& in, SectionData& out) {
  if (!in.ExpectObject()) return;
  in.Read("MaterialInstanceNumList", out.m_MaterialInstanceNumList);
  in.ReadList("BridgeDataList", out.m_BridgeDataList, ReadBridge);
}
}  // namespace

std::optional<StageSettingsData> StageSettingsData::Parse(std::string_view text,
                                                          settings::JsonFaults& faults) {
  const auto json = settings::ParseJson(text, faults);
  if (!json) return std::nullopt;
  const JsonReader root(*json, faults);
  if (!root.ExpectObject()) return std::nullopt;
  StageSettingsData stage;
  root.ReadList("SectionDataList", stage.m_SectionDataList, ReadSection);
  if (const auto player = root.Child("PlayerData"); !player.Value().is_null()) {
    if (player.ExpectObject()) {
      player.Read("PlayerTemplate", stage.m_PlayerData.m_PlayerTemplate);
      player.Read("InstancePosOffset", stage.m_PlayerData.m_InstancePosOffset);
    }
  }
  if (const auto com = root.Child("Com1Data"); !com.Value().is_null()) {
    if (com.ExpectObject()) {
      com.Read("ComTemplate", stage.m_Com1Data.m_ComTemplate);
      com.Read("InstancePosOffset", stage.m_Com1Data.m_InstancePosOffset);
    }
  }
  if (!faults.Empty()) return std::nullopt;
  return stage;
}

}  // namespace StageSettings
