#pragma once
// The engine's value types: glm in a left-handed world (x right, y up, z forward).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct ColorF {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const ColorF&) const = default;
};
struct Rgba32 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  ColorF ToColorF() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
  bool operator==(const Rgba32&) const = default;
};

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

// Euler angles in degrees, applied z, then x, then y.
Quat QuatFromEuler(const Vec3& degrees);
// Each angle in [0, 360).
Vec3 EulerFromQuat(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose forward (+z) points along `forward` with `up` as close to up as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
}  // namespace engine
