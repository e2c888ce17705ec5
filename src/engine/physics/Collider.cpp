#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
  if (physics_) physics_->RemoveCollider(*this);
  if (parkedIn_) parkedIn_->DropParked(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
  center_ = center;
  ShapeChanged();
}

void Collider::SetFriction(float friction) {
  friction_ = std::max(friction, 0.0f);
  if (physics_) physics_->ApplySurface(*this);
}

void Collider::SetBounciness(float bounciness) {
  bounciness_ = std::clamp(bounciness, 0.0f, 1.0f);
  if (physics_) physics_->ApplySurface(*this);
}

void Collider::ShapeChanged() {
  if (physics_) physics_->Reattach(*this);
  // A kept object no longer fits; the next enable builds a new one.
  if (parkedIn_) parkedIn_->DropParked(*this);
}

void Collider::OnEnable() {
  if (auto* physics = GetWorld().GetService<PhysicsWorld>()) physics->AddCollider(*this);
}

void Collider::OnDisable() {
  // One that is being destroyed never comes back: parking it would be work for nothing.
  if (physics_) physics_->RemoveCollider(*this, /*keepForReuse=*/!IsDestroyRequested());
}

void Collider::OnDestroy() {
  if (auto* physics = GetWorld().GetService<PhysicsWorld>()) physics->ForgetCollider(*this);
}

}  // namespace engine
