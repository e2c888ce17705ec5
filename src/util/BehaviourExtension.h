#pragma once
// Helpers on behaviours, colliders, rigid bodies and UI graphics.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Routine.h"

namespace engine {
class Collider;
class Graphic;
class Rigidbody;
}  // namespace engine

namespace BehaviourExtension {
inline void SetEnabled(engine::Component& self, bool enabled) {
  self.SetEnabled(enabled);
}
inline bool IsEnabled(const engine::Component& self) {
  return self.Enabled();
}
// Routines that wait once and end: scaled game time, and unscaled real time.
engine::Routine WaitForSeconds(float second);
engine::Routine WaitForSecondsRealtime(float second);
// Starts loading the text asset at `filePath` in the background, looks once a frame, and when
// it is done hands `completed` the text, or null when the asset is missing or unreadable.
engine::Routine LoadAsync(std::string filePath,
                          std::function<void(const std::string* asset)> completed);
}  // namespace BehaviourExtension

namespace ColliderExtension {
void SetEnabled(engine::Collider& self, bool enabled);
bool IsEnabled(const engine::Collider& self);
}  // namespace ColliderExtension

namespace RigidbodyExtensions {
// The body follows its transform before the next step.
void SetPosition(engine::Rigidbody& self, float x, float y, float z);
void SetPositionXY(engine::Rigidbody& self, float x, float y);
void SetPositionX(engine::Rigidbody& self, float v);
void SetPositionY(engine::Rigidbody& self, float v);
void SetPositionZ(engine::Rigidbody& self, float v);
}  // namespace RigidbodyExtensions

namespace RigidbodyExtension {
// |velocity.y / gravity.y|: the time to the top of a throw. Zero without gravity.
float GetExpectedLandingTime(const engine::Rigidbody& self, const engine::Vec3& velocity);
// Steps of `frameTime` until the height a*t + g*t^2/2 (a = velocity.y / mass * fixedStep) is
// back at or below zero, at most 999997 steps.
float GetHoge(const engine::Rigidbody& self, const engine::Vec3& velocity, float frameTime,
              float fixedStep);
}  // namespace RigidbodyExtension

namespace ImageExtensions {
// Alpha only; red, green and blue stay.
void SetAlpha(engine::Graphic& self, float alpha);
}  // namespace ImageExtensions
