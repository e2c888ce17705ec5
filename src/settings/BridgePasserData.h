#pragma once
// The colours that mark each racer, used by bridges and walls.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"
#include "framework/GameDefine.h"
#include "settings/DataSource.h"
#include "settings/JsonReader.h"

namespace StageSettings {

class BridgePasserData {
 public:
  // Indexed by BridgePasser.
  std::vector<engine::Rgba32> m_BridgePasserBaseColorList;
  std::vector<engine::Rgba32> m_BridgePasserAccentColorList;

  // Transparent black for a racer without an entry.
  engine::Rgba32 GetBridgePasserBaseColor(GameDefine::BridgePasser bridgePasser) const;
  engine::Rgba32 GetBridgePasserAccentColor(GameDefine::BridgePasser bridgePasser) const;

  // {"BridgePasserBaseColorList": [[r, g, b, a], ...], "BridgePasserAccentColorList": [...]}
  static std::optional<BridgePasserData> Parse(std::string_view text, settings::JsonFaults& faults);
  // Empty lists (every colour transparent black) when the file is missing or broken; the fault
  // is logged.
  static BridgePasserData Load(const settings::DataSource& source,
                               std::string_view path = settings::kBridgePasserDataPath);
  // The shipped colours, read once per run.
  static std::shared_ptr<const BridgePasserData> Shipped();
};

}  // namespace StageSettings
