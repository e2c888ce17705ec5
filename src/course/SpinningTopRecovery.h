#pragma once
// Keeps a race finishable (it reads the course, so it lives with it): a top that has fallen off the
// course, or that sits wedged where it can never get on (the other racer's bridge, the top of a
// wall) without moving for a while, is put back at the last place it stood on the floor of its
// section, with a short effect.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

class StageSection;

namespace SpinningTop {

class SpinningTopBase;

class SpinningTopRecovery : public engine::Behaviour {
 public:
  // Authored.
  SpinningTopBase* m_Top = nullptr;
  // Below the floor by this much the top has fallen off.
  float m_FallDepth = 3;
  // Standing on the floor: the pivot within this of the floor's height.
  float m_FloorTolerance = 0.3f;
  // Wedged: moved less than m_StuckDistance in m_StuckSeconds while off the floor and off its
  // own bridges.
  float m_StuckSeconds = 4;
  float m_StuckDistance = 1;
  // Half the width of a bridge's lane, measured from its centre line.
  float m_BridgeHalfWidth = 2;

  int PutBackCount() const { return m_PutBackCount; }
  // The place the top would be put back at now.
  engine::Vec3 SafePosition() const;

  void FixedUpdate() override;

 private:
  enum class Place { Floor, OwnBridge, Elsewhere };
  Place Where(const engine::Vec3& pos, const StageSection*& section) const;
  void PutBack();

  std::optional<engine::Vec3> m_LastFloorPos;
  engine::Vec3 m_Anchor{0};
  float m_AnchorSeconds = 0;
  bool m_HasAnchor = false;
  int m_PutBackCount = 0;
};

}  // namespace SpinningTop
