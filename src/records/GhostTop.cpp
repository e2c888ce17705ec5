/*
 * Poses the ghost from a sample, skipping absent transforms, while Update adds a spin of its own
 * that no sample carries.
 */
#include "records/GhostTop.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"

void GhostTop::Place(const GhostSample& sample) {
  level_ = sample.level;
  GetTransform().SetPosition(sample.position);
  if (m_Model) m_Model->SetLocalScale(engine::Vec3(sample.scale));
  if (m_Tilt) m_Tilt->SetRotation(sample.rotation);
}

void GhostTop::Update() {
  if (!m_Spin) return;
  // At 900 degrees a second a 0.02 s frame adds 18; fmod keeps the sum from growing and losing
  // precision.
  spinDegrees_ =
      std::fmod(spinDegrees_ + m_SpinDegreesPerSecond * GetWorld().GetTime().DeltaTime(), 360.0f);
  m_Spin->SetLocalEulerAngles({0, spinDegrees_, 0});
}
