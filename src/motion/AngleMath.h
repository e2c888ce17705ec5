#pragma once
// Euler angle helpers for the motion components.
#include <cmath>

#include "engine/core/MathTypes.h"

namespace motion {

// Into [-180, 180): add 180, wrap into [0, 360), subtract 180.
inline float WrapAngle180(float degrees) {
  float a = std::fmod(degrees + 180.0f, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 360.0f) a -= 360.0f;
  return a - 180.0f;
}

inline engine::Vec3 WrapAngles180(const engine::Vec3& d) {
  return {WrapAngle180(d.x), WrapAngle180(d.y), WrapAngle180(d.z)};
}

}  // namespace motion
