#pragma once
// Leans the object by Euler angles proportional to a direction and eases it back (steering tops).
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "motion/Vector3Lerp.h"

class ObjectTilt : public engine::Behaviour {
 public:
  // Authored.
  float m_TiltAngle = 0;  // degrees per unit of direction
  float m_TiltTime = 0;   // default duration of a tilt or a return

  void StartTilt(const engine::Vec3& direction) { StartTilt(direction, m_TiltTime); }
  void StartTilt(const engine::Vec3& direction, float time);
  // Leans at once; a tilt in progress is abandoned.
  void ForceTilt(const engine::Vec3& direction);
  void ReturnTilt() { ReturnTilt(m_TiltTime); }
  void ReturnTilt(float time) { MoveTo(engine::Vec3(0), time); }

  bool IsTilting() const { return isTilting_; }

 protected:
  void Update() override;

 private:
  void MoveTo(const engine::Vec3& endAngle, float time);

  float m_Time = 0;
  engine::Vec3 m_StartAngle{0};
  engine::Vec3 m_EndAngle{0};
  Vector3Lerp m_Lerp;
  bool isTilting_ = false;
};
