#pragma once
// Tuning of the computer's top: its steering speed, its route threshold, and how hard a bridge
// enemy it cannot beat throws it back.
#include <memory>
#include <string_view>

#include "tops/KnockBackData.h"
#include "tops/SpinningTopParamBase.h"

namespace SpinningTop {

class SpinningTopComParam : public SpinningTopParamBase {
 public:
  // Authored.
  float m_MoveSpeed = 0;     // units per second
  float m_MaxMoveSpeed = 0;  // velocity cap of the drive
  // The least level it gathers up to before it crosses a bridge.
  int m_MaxNumOfMaterial = 0;
  KnockBackData m_BridgeEnemyKnockBackData;

  float MoveSpeed() const { return m_MoveSpeed; }
  float MaxMoveSpeed() const { return m_MaxMoveSpeed; }
  int MaxNumOfMaterial() const { return m_MaxNumOfMaterial; }
  const KnockBackData& BridgeEnemyKnockBackData() const { return m_BridgeEnemyKnockBackData; }

  // As SpinningTopPlayerParam::Load.
  static std::shared_ptr<SpinningTopComParam> Load(std::string_view resourcePath);
};

}  // namespace SpinningTop
