#pragma once
// One bridge leaving a section: whose it is and the row of walls or enemies it carries.
#include <string>
#include <vector>

#include "framework/GameDefine.h"

namespace StageSettings {

class BridgeData {
 public:
  enum class BridgeType : int32_t { Wall = 0, Enemy = 1 };

  BridgeType m_Type = BridgeType::Wall;
  GameDefine::BridgePasser m_BridgePasser = GameDefine::BridgePasser::Player;
  std::string m_WallTemplate;
  float m_WallInstanceInterval = 0;
  // One wall per element, nearest first; the element is the step a top must exceed.
  std::vector<int> m_WallStepList;
  std::string m_EnemyTemplate;
  float m_EnemyInstanceInterval = 0;
  // One enemy per element, nearest first; the element is the enemy's level.
  std::vector<int> m_EnemyLevelList;

  BridgeType Type() const { return m_Type; }
  GameDefine::BridgePasser BridgePasser() const { return m_BridgePasser; }
  const std::string& WallTemplate() const { return m_WallTemplate; }
  const std::vector<int>& WallStepList() const { return m_WallStepList; }
  const std::string& EnemyTemplate() const { return m_EnemyTemplate; }
  const std::vector<int>& EnemyLevelList() const { return m_EnemyLevelList; }

  // Only the list that matches Type is read; an unknown type gives 0.
  float InstanceInterval() const;
  int InstanceNum() const;
};

}  // namespace StageSettings
