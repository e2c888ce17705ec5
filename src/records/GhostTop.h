#pragma once
// The see-through copy of the player's top that replays the stage's best run: only drawn, it has
// no body or collider and touches nothing of the race.
#include "engine/core/Component.h"
#include "records/GhostRun.h"

namespace engine {
class Transform;
}

class GhostTop : public engine::Behaviour {
 public:
  // Authored.
  engine::Transform* m_Model = nullptr;  // takes the sample's scale
  engine::Transform* m_Tilt = nullptr;   // takes the sample's rotation
  engine::Transform* m_Spin = nullptr;   // turned about its up at a steady rate
  engine::Transform* m_LabelPoint = nullptr;
  float m_SpinDegreesPerSecond = 900;

  void Place(const GhostSample& sample);
  int Level() const { return level_; }

  void Update() override;

 private:
  int level_ = 1;
  float spinDegrees_ = 0;
};
