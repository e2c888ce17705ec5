/*
 * Keeps a body's settings in plain fields and pushes them into a Bullet rigid body while one
 * exists. Enabling and disabling register the component with PhysicsWorld and take it out again.
 * Changes of mass, kinematic state or collision detection ask the world to refresh the body, while
 * the other settings go straight to the live body through ApplySettings. Velocities and impulses
 * act on the live body and wake it, or collect in fields while there is none.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Per-step factor 1 / (1 + dt * drag) expressed as the library's damping, for the fixed step.
float DampingFor(float drag) {
  if (drag <= 0) return 0;
  const float dt = 0.02f;
  // Bullet scales velocity by (1 - damping)^dt per step, so the exponent -1/dt cancels out. Drag 1
  // gives 1 - 1.02^-50, about 0.628, and 0.372^0.02 is again 1/1.02. This holds for steps of 0.02
  // s.
  return std::clamp(1.0f - std::pow(1.0f + dt * drag, -1.0f / dt), 0.0f, 1.0f);
}

btVector3 LinearFactor(uint32_t c) {
  return btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1,
                   c & kFreezePositionZ ? 0 : 1);
}
btVector3 AngularFactor(uint32_t c) {
  return btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1,
                   c & kFreezeRotationZ ? 0 : 1);
}
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  // The world lists bodies by raw pointer, so a body still registered must leave before its memory
  // goes.
  if (physics_) physics_->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  if (auto* physics = GetWorld().GetService<PhysicsWorld>()) physics->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (physics_) physics_->RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) {
  // The floor keeps the division by mass in AddForce defined; Bullet also treats mass 0 as static.
  mass_ = std::max(mass, 1e-7f);
  if (physics_) physics_->RefreshBody(*this);
}

void Rigidbody::SetDrag(float drag) {
  drag_ = std::max(drag, 0.0f);
  ApplySettings();
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = std::max(drag, 0.0f);
  ApplySettings();
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  ApplySettings();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  if (physics_) physics_->RefreshBody(*this);
}

void Rigidbody::SetConstraints(uint32_t constraints) {
  constraints_ = constraints;
  ApplySettings();
}

void Rigidbody::SetCollisionDetection(CollisionDetectionMode mode) {
  collisionDetection_ = mode;
  if (physics_) physics_->RefreshBody(*this);
}

void Rigidbody::SetSleepThresholds(float linear, float angular) {
  // Bullet compares speeds strictly, so a threshold of 0 keeps the body from falling asleep by
  // itself.
  sleepLinear_ = std::max(linear, 0.0f);
  sleepAngular_ = std::max(angular, 0.0f);
  ApplySettings();
}

// Settings that need no rebuild of the body.
void Rigidbody::ApplySettings() {
  if (!body_) return;
  body_->setDamping(DampingFor(drag_), DampingFor(angularDrag_));
  body_->setLinearFactor(LinearFactor(constraints_));
  body_->setAngularFactor(AngularFactor(constraints_));
  body_->setSleepingThresholds(sleepLinear_, sleepAngular_);
  if (useGravity_ && physics_) {
    // The flag decides whether Bullet's world gravity may overwrite the body's own. Both must
    // change together, or a later world-wide update would undo the zero set below.
    body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(ToBt(physics_->Gravity()));
  } else {
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(btVector3(0, 0, 0));
  }
}

Vec3 Rigidbody::Velocity() const {
  return body_ ? FromBt(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
  if (!body_) {
    velocity_ = v;
    return;
  }
  if (isKinematic_) return;
  // Frozen axes keep no velocity, or the integrator would still move them.
  const btVector3 nv = ToBt(v) * body_->getLinearFactor();
  // Setting an unchanged velocity must not wake the body, so code that writes the same value every
  // frame still lets it sleep.
  if (nv == body_->getLinearVelocity()) return;
  body_->setLinearVelocity(nv);
  body_->activate(true);
}

Vec3 Rigidbody::AngularVelocity() const {
  return body_ ? FromBt(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (!body_) {
    angularVelocity_ = w;
    return;
  }
  if (isKinematic_) return;
  const btVector3 nw = ToBt(w) * body_->getAngularFactor();
  if (nw == body_->getAngularVelocity()) return;
  body_->setAngularVelocity(nw);
  body_->activate(true);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (force == Vec3(0)) return;
  if (!body_) {
    // Without a body only the instant modes count, as the continuous ones need a step to act over.
    // Impulse 6 on mass 2 adds 3.
    if (mode == ForceMode::Impulse) velocity_ += force / mass_;
    if (mode == ForceMode::VelocityChange) velocity_ += force;
    return;
  }
  if (isKinematic_) return;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      body_->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Bullet divides by mass again: acceleration 3 on mass 2 becomes force 6, which yields 3.
      body_->applyCentralForce(f * mass_);
      break;
    case ForceMode::Impulse:
      body_->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      // Writing velocity directly bypasses the axis factors that Bullet applies to forces and
      // impulses, so frozen axes are masked here.
      body_->setLinearVelocity(body_->getLinearVelocity() + f * body_->getLinearFactor());
      break;
  }
  body_->activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (torque == Vec3(0) || !body_ || isKinematic_) return;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      body_->applyTorque(t);
      break;
    case ForceMode::Acceleration: {
      const btVector3 inertia = body_->getLocalInertia();
      body_->applyTorque(t * inertia);
      break;
    }
    case ForceMode::Impulse:
      body_->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
      break;
  }
  body_->activate(true);
}

Vec3 Rigidbody::Position() const {
  // Undoes the shift PreStep adds: an unrotated body at (5, 1, 0) with shift (0, 1, 0) reports (5,
  // 0, 0).
  return body_ ? FromBt(Shifted(body_->getWorldTransform(), -shapeShift_).getOrigin())
               : GetTransform().Position();
}

Quat Rigidbody::Rotation() const {
  return body_ ? FromBt(body_->getWorldTransform().getRotation()) : GetTransform().Rotation();
}

bool Rigidbody::IsSleeping() const {
  // A body outside the simulation does not move.
  if (!body_) return true;
  return body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
  if (!body_ || isKinematic_) return;
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  // wasAwake_ is left alone, so if the body was awake, the next PostStep still writes its final
  // placement to the transform.
  body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (body_ && !isKinematic_) body_->activate(true);
}

}  // namespace engine
