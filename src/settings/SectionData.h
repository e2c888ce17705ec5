#pragma once
// One course section: the materials each racer finds in it and the bridges leaving it.
#include <vector>

#include "settings/BridgeData.h"

namespace StageSettings {

class SectionData {
 public:
  enum class BridgePlaceType : int32_t { Left = 0, Right = 1, Max = 2 };

  // Indexed by BridgePasser: materials of that racer's colour. Extra elements are ignored.
  std::vector<int> m_MaterialInstanceNumList;
  // Indexed by BridgePlaceType: element 0 leaves at the left connection point, 1 at the right.
  std::vector<BridgeData> m_BridgeDataList;

  const std::vector<int>& MaterialInstanceNumList() const { return m_MaterialInstanceNumList; }
  const std::vector<BridgeData>& BridgeDataList() const { return m_BridgeDataList; }
};

}  // namespace StageSettings
