#pragma once
// What a bridge needs of an obstacle standing on it (walls and enemies).
#include "framework/GameDefine.h"

namespace engine {
class SceneObject;
}
class StageSection;
class ObstacleLabel;

class IBridgeObject {
 public:
  virtual ~IBridgeObject() = default;
  virtual int DestructibleStep() const = 0;
  virtual bool IsDestroyed() const = 0;
  virtual void Init(GameDefine::BridgePasser bridgePasser, int step,
                    StageSection* stageSection) = 0;
  virtual engine::SceneObject& SceneObject() const = 0;
  // Its level label, for the course to show or hide; null when it has none.
  virtual ObstacleLabel* LevelLabel() { return nullptr; }
};
