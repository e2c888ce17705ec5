#include "engine/core/MathTypes.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat QuatFromEuler(const Vec3& d) {
  // qy * qx * qz; a zero angle is the identity, so most turns (about one axis) skip the rest.
  Quat q = d.y != 0 ? glm::angleAxis(d.y * kDeg2Rad, Vec3(0, 1, 0)) : Quat(1, 0, 0, 0);
  if (d.x != 0) q = q * glm::angleAxis(d.x * kDeg2Rad, Vec3(1, 0, 0));
  if (d.z != 0) q = q * glm::angleAxis(d.z * kDeg2Rad, Vec3(0, 0, 1));
  return q;
}

namespace {
float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  // Adding 360 to a tiny negative such as -0.000001 rounds to exactly 360, which must become 0.
  if (a >= 360.0f) a -= 360.0f;
  return a;
}
}  // namespace

Vec3 EulerFromQuat(const Quat& qIn) {
  // Decompose R = Ry * Rx * Rz.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // glm is column-major: m[col][row].
  const float r12 = m[2][1];  // row 1, col 2
  const float sx = -r12;
  float x, y, z;
  if (std::abs(sx) < 0.9999f) {
    x = std::asin(std::clamp(sx, -1.0f, 1.0f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold z into y.
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    // Only the combined turn is left here: x = 90, y = 50, z = 20 comes back as 90, 30, 0.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat AngleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const float len = glm::length(forward);
  if (len < 1e-6f) return Quat(1, 0, 0, 0);
  const Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  // The cross product vanishes when up is parallel to forward, so the x axis stands in for up.
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(1, 0, 0), f);
  if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

}  // namespace engine
