#pragma once
// Tuning of the player's top: how a drag turns into speed, and how hard a bridge enemy it cannot
// beat throws it back.
#include <memory>
#include <string_view>

#include "tops/KnockBackData.h"
#include "tops/SpinningTopParamBase.h"

namespace SpinningTop {

class SpinningTopPlayerParam : public SpinningTopParamBase {
 public:
  // Authored.
  float m_MoveSpeed = 0;            // units per second at full input
  float m_InputRangeMax = 0;        // drag length in pixels that gives full input
  float m_MaxMoveSpeed = 0;         // velocity cap of the drive
  float m_MoveForceMultiplier = 1;  // extra factor on the wanted velocity
  KnockBackData m_BridgeEnemyKnockBackData;

  float MoveSpeed() const { return m_MoveSpeed; }
  float InputRangeMax() const { return m_InputRangeMax; }
  float MaxMoveSpeed() const { return m_MaxMoveSpeed; }
  float MoveForceMultiplier() const { return m_MoveForceMultiplier; }
  const KnockBackData& BridgeEnemyKnockBackData() const { return m_BridgeEnemyKnockBackData; }

  // Missing keys keep their defaults; faults are logged naming the resource. A missing file
  // gives the defaults too, so a top is never built without parameters.
  static std::shared_ptr<SpinningTopPlayerParam> Load(std::string_view resourcePath);
};

}  // namespace SpinningTop
