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
  float m_MoveSpeed = 0;      // units per second at full input
  float m_InputRangeMax = 0;  // drag length in pixels that gives full input
  // The dots per inch m_InputRangeMax is measured at; 0: plain pixels on any screen.
  float m_InputRangeDpi = 0;
  float m_MaxMoveSpeed = 0;         // velocity cap of the drive
  float m_MoveForceMultiplier = 1;  // extra factor on the wanted velocity
  KnockBackData m_BridgeEnemyKnockBackData;

  float MoveSpeed() const { return m_MoveSpeed; }
  float InputRangeMax() const { return m_InputRangeMax; }
  // The full-input drag in pixels of a screen with `dpi` dots per inch: the same length on
  // every screen when both dpi values are known, else m_InputRangeMax as it stands.
  float InputRangePixels(float dpi) const {
    if (!(m_InputRangeDpi > 0) || !(dpi > 0)) return m_InputRangeMax;
    return m_InputRangeMax * dpi / m_InputRangeDpi;
  }
  float MaxMoveSpeed() const { return m_MaxMoveSpeed; }
  float MoveForceMultiplier() const { return m_MoveForceMultiplier; }
  const KnockBackData& BridgeEnemyKnockBackData() const { return m_BridgeEnemyKnockBackData; }

  // Missing keys keep their defaults; faults are logged naming the resource. A missing file
  // gives the defaults too, so a top is never built without parameters.
  static std::shared_ptr<SpinningTopPlayerParam> Load(std::string_view resourcePath);
};

}  // namespace SpinningTop
