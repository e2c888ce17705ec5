#pragma once
// What an acquirer sees of a wall or an enemy standing on a racer's bridge.
#include "framework/GameDefine.h"

namespace engine {
class Transform;
}

class IBreakableObstacle {
 public:
  virtual GameDefine::BridgePasser BridgePasser() const = 0;
  // A top must be above this level to break it; breaking costs this many levels.
  virtual int DestructibleStep() const = 0;
  // Where a refused top is thrown back from.
  virtual engine::Transform& ObstacleTransform() = 0;
  // Puts `count` of the racer's materials back into the obstacle's section.
  virtual void MaterialRePopInSection(GameDefine::BridgePasser bridgePasser, int count) = 0;

 protected:
  ~IBreakableObstacle() = default;
};
