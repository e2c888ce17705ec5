/*
 * Implements small engine helpers: routines that wait or load text, setters for a body's position,
 * two throw calculations and an alpha setter. The position setters share one function that reads
 * the transform's position, replaces the chosen axes and writes it back. The free functions keep
 * no state between calls, and the load routine holds its path and callback by value because it
 * runs on over several frames.
 */
#include "util/BehaviourExtension.h"

#include <cmath>

#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Graphic.h"

namespace BehaviourExtension {
engine::Routine WaitForSeconds(float second) {
  co_await engine::WaitSeconds{second};
}
engine::Routine WaitForSecondsRealtime(float second) {
  co_await engine::WaitRealSeconds{second};
}
engine::Routine LoadAsync(std::string filePath,
                          std::function<void(const std::string* asset)> completed) {
  const std::shared_ptr<engine::TextRequest> request = engine::Resources::LoadTextAsync(filePath);
  while (!request->IsDone()) co_await engine::NextFrame{};
  // Without a callback the load is still waited for, and its result is dropped.
  if (!completed) co_return;
  const std::optional<std::string>& text = request->Text();
  // The pointer is only sure to be valid during this call, so a callback that needs the text later
  // must copy it.
  completed(text ? &*text : nullptr);
}
}  // namespace BehaviourExtension

namespace ColliderExtension {
void SetEnabled(engine::Collider& self, bool enabled) {
  self.SetEnabled(enabled);
}
bool IsEnabled(const engine::Collider& self) {
  return self.Enabled();
}
}  // namespace ColliderExtension

namespace RigidbodyExtensions {

namespace {
// The flags pick the axes to change, so the zeros callers pass for the others are never read.
void Move(engine::Rigidbody& self, const engine::Vec3& value, bool x, bool y, bool z) {
  engine::Transform& t = self.GetTransform();
  engine::Vec3 p = t.Position();
  if (x) p.x = value.x;
  if (y) p.y = value.y;
  if (z) p.z = value.z;
  t.SetPosition(p);
}
}  // namespace

void SetPosition(engine::Rigidbody& self, float x, float y, float z) {
  Move(self, {x, y, z}, true, true, true);
}
void SetPositionXY(engine::Rigidbody& self, float x, float y) {
  Move(self, {x, y, 0}, true, true, false);
}
void SetPositionX(engine::Rigidbody& self, float v) {
  Move(self, {v, 0, 0}, true, false, false);
}
void SetPositionY(engine::Rigidbody& self, float v) {
  Move(self, {0, v, 0}, false, true, false);
}
void SetPositionZ(engine::Rigidbody& self, float v) {
  Move(self, {0, 0, v}, false, false, true);
}

}  // namespace RigidbodyExtensions

namespace RigidbodyExtension {

float GetExpectedLandingTime(const engine::Rigidbody&, const engine::Vec3& velocity) {
  const float g = engine::Physics::Gravity().y;
  if (g == 0) return 0;
  // The sign is dropped: velocity.y of 5 or -5 under gravity -10 gives 0.5.
  return std::fabs(velocity.y / g);
}

float GetHoge(const engine::Rigidbody& self, const engine::Vec3& velocity, float frameTime,
              float fixedStep) {
  const float g = engine::Physics::Gravity().y;
  // A mass of zero or less counts as 1, which keeps the division below valid.
  const float m = self.Mass() > 0 ? self.Mass() : 1.0f;
  const float a = velocity.y / m * fixedStep;
  auto height = [&](float t) { return a * t + 0.5f * g * t * t; };
  float t = frameTime;
  if (height(t) <= 0) return t;
  // Once the first step is above zero, the result lies one frameTime past the first t found at or
  // below it. With a = 1, g = -10 and frameTime 0.125, height is positive at 0.125 and negative at
  // 0.25, so 0.375 is returned. The step limit ends the loop when the height never comes down, as
  // with upward velocity and no gravity.
  for (int steps = 0;; ++steps) {
    const float r = t + frameTime;
    if (steps > 999997 || height(t) <= 0) return r;
    t = r;
  }
}

}  // namespace RigidbodyExtension

namespace ImageExtensions {
void SetAlpha(engine::Graphic& self, float alpha) {
  engine::ColorF c = self.Color();
  c.a = alpha;
  self.SetColor(c);
}
}  // namespace ImageExtensions
