/*
 * Picks the wall or the enemy figures by bridge type, so callers can space and count either row
 * alike.
 */
#include "settings/BridgeData.h"

namespace StageSettings {

float BridgeData::InstanceInterval() const {
  switch (m_Type) {
    case BridgeType::Wall:
      return m_WallInstanceInterval;
    case BridgeType::Enemy:
      return m_EnemyInstanceInterval;
  }
  // Reached only when m_Type holds a number outside the enum.
  return 0;
}

int BridgeData::InstanceNum() const {
  switch (m_Type) {
    case BridgeType::Wall:
      return static_cast<int>(m_WallStepList.size());
    case BridgeType::Enemy:
      return static_cast<int>(m_EnemyLevelList.size());
  }
  return 0;
}

}  // namespace StageSettings
