#pragma once
// Base of every collision volume. A collider belongs to the nearest enabled Rigidbody on its own
// object or an ancestor (a child collider moves with that body); without one it is static.
// A trigger reports overlaps to the components on its own object instead of pushing back.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Behaviour {
 public:
  Collider();
  ~Collider() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // Offset of the volume in the object's local space.
  Vec3 Center() const { return center_; }
  void SetCenter(const Vec3& center);
  // Surface response; two touching surfaces use the average of their values.
  float Friction() const { return friction_; }
  void SetFriction(float friction);
  float Bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);
  // The body this collider moves with; null for a static collider or while disabled.
  Rigidbody* AttachedRigidbody() const { return body_; }
  // True while the collider takes part in the simulation.
  bool IsInWorld() const { return physics_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // The volume for the given (absolute) world scale, centred on the origin.
  virtual std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const = 0;
  // Subclasses call this after a size change so the simulation picks it up.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;

  bool isTrigger_ = false;
  Vec3 center_{0};
  float friction_ = 0.6f;
  float bounciness_ = 0;

  // Simulation state, owned by PhysicsWorld while registered.
  PhysicsWorld* physics_ = nullptr;
  Rigidbody* body_ = nullptr;
  std::unique_ptr<btCollisionShape> shape_;
  // Own collision object: static colliders and triggers. Solid colliders of a body live in the
  // body's compound shape instead.
  std::unique_ptr<btCollisionObject> object_;
  Vec3 offsetPosition_{0};  // relative to the body, for body colliders
  Quat offsetRotation_{1, 0, 0, 0};
  Vec3 builtScale_{1};
  uint64_t syncedVersion_ = 0;
  int index_ = -1;
  // A disabled static collider or trigger keeps its collision object out of play in this world,
  // so that a pooled pick-up coming back costs no allocation.
  PhysicsWorld* parkedIn_ = nullptr;
  int parkedIndex_ = -1;
  // Place in the list of static pieces that join the broadphase at the next step; -1 if none.
  int waitingIndex_ = -1;
  // Ignore entries naming this collider, so that most colliders skip the list altogether.
  int ignoreEntries_ = 0;
};

}  // namespace engine
