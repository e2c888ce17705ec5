/*
 * Every eased tilt or return goes through MoveTo, which tweens from the current local angles to a
 * target; Update applies the result until the tween ends.
 */
#include "motion/ObjectTilt.h"

#include "engine/core/Transform.h"
#include "motion/AngleMath.h"

void ObjectTilt::StartTilt(const engine::Vec3& direction, float time) {
  MoveTo(direction * m_TiltAngle, time);
}

void ObjectTilt::MoveTo(const engine::Vec3& endAngle, float time) {
  m_Time = time;
  // From [-180, 180) so that a return from 350 degrees goes through -10, not the long way.
  m_StartAngle = motion::WrapAngles180(GetTransform().LocalEulerAngles());
  m_EndAngle = endAngle;
  m_Lerp.StartLerp(m_EndAngle, m_Time, m_StartAngle);
  isTilting_ = true;
}

// Clearing the flag is enough to drop a running tween, since Update then no longer reads it.
void ObjectTilt::ForceTilt(const engine::Vec3& direction) {
  GetTransform().SetLocalEulerAngles(direction * m_TiltAngle);
  isTilting_ = false;
}

void ObjectTilt::Update() {
  if (!isTilting_) return;
  m_Lerp.UpdateLerp();
  GetTransform().SetLocalEulerAngles(m_Lerp.Value());
  // Read after the angles are written, so the tween's last value is applied.
  isTilting_ = m_Lerp.IsLerp();
}
