#pragma once
// The course as a racer sees it: the sections in order, what lies in each, and the goal.
#include <optional>

#include "engine/core/MathTypes.h"
#include "framework/GameDefine.h"

namespace engine {
class Transform;
}

class IStageSectionRoute {
 public:
  virtual void MaterialRePop(GameDefine::BridgePasser bridgePasser, int targetInstanceNum) = 0;
  virtual std::optional<engine::Vec3> GetRandomMaterialPos(
      GameDefine::BridgePasser bridgePasser) = 0;
  virtual std::optional<engine::Vec3> GetBridgeStartPoint(
      GameDefine::BridgePasser bridgePasser) const = 0;
  virtual float GetBridgeLength(GameDefine::BridgePasser bridgePasser) const = 0;
  virtual std::optional<int> GetBridgeCurrentLeadObjectDestructibleStep(
      GameDefine::BridgePasser bridgePasser) const = 0;
  // Where a racer coming from the section before enters this one.
  virtual engine::Vec3 EntryPoint() const = 0;

 protected:
  ~IStageSectionRoute() = default;
};

class IStageRoute {
 public:
  virtual int SectionCount() const = 0;
  // Null outside 0..SectionCount()-1.
  virtual IStageSectionRoute* Section(int index) const = 0;
  virtual std::optional<engine::Vec3> GoalPoint() const = 0;
  // A free common material, now on the course, for the caller to place; null when none is left.
  virtual engine::Transform* TakeCommonMaterial() = 0;

 protected:
  ~IStageRoute() = default;
};
