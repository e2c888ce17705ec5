/*
 * Turns a JSON text into two colour lists and answers lookups by racer. Shipped goes through Load,
 * which hands Parse to the data-file helper. When that yields nothing, Load substitutes empty
 * lists, so lookups still work.
 */
#include "settings/BridgePasserData.h"

namespace StageSettings {
namespace {
engine::Rgba32 At(const std::vector<engine::Rgba32>& list, GameDefine::BridgePasser passer) {
  // With two entries, a value of 2 or -1 gives {0, 0, 0, 0} instead of reading outside the list.
  const auto index = static_cast<int>(passer);
  if (index < 0 || index >= static_cast<int>(list.size())) return {0, 0, 0, 0};
  return list[index];
}
}  // namespace

engine::Rgba32 BridgePasserData::GetBridgePasserBaseColor(GameDefine::BridgePasser passer) const {
  return At(m_BridgePasserBaseColorList, passer);
}

engine::Rgba32 BridgePasserData::GetBridgePasserAccentColor(GameDefine::BridgePasser passer) const {
  return At(m_BridgePasserAccentColorList, passer);
}

std::optional<BridgePasserData> BridgePasserData::Parse(std::string_view text,
                                                        settings::JsonFaults& faults) {
  const auto json = settings::ParseJson(text, faults);
  if (!json) return std::nullopt;
  const settings::JsonReader root(*json, faults);
  if (!root.ExpectObject()) return std::nullopt;
  BridgePasserData data;
  root.Read("BridgePasserBaseColorList", data.m_BridgePasserBaseColorList);
  root.Read("BridgePasserAccentColorList", data.m_BridgePasserAccentColorList);
  // Checked after both reads, so the faults of both lists can be reported together; a fault in
  // either discards both.
  if (!faults.Empty()) return std::nullopt;
  return data;
}

BridgePasserData BridgePasserData::Load(const settings::DataSource& source, std::string_view path) {
  auto data = settings::ReadDataFile(source, path, Parse);
  return data ? std::move(*data) : BridgePasserData{};
}

std::shared_ptr<const BridgePasserData> BridgePasserData::Shipped() {
  // Built on the first call and shared by later ones, so an edited file shows only after a
  // restart.
  static const auto shipped =
      std::make_shared<const BridgePasserData>(Load(settings::ResourceDataSource()));
  return shipped;
}

}  // namespace StageSettings
