#pragma once
// A simulated body. Colliders on its object and on its children form its shape. Moving its
// transform from code teleports it before the next physics step; after each step the simulated
// placement is written back to the transform.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

class btRigidBody;
class btCompoundShape;

namespace engine {

class Collider;
class PhysicsWorld;

enum class ForceMode {
  Force,           // continuous, mass-dependent (N), applied over the next step
  Acceleration,    // continuous, ignores mass
  Impulse,         // instant change of momentum: dv = J / m
  VelocityChange,  // instant, ignores mass
};

enum class CollisionDetectionMode { Discrete, Continuous };

// Bit flags, combinable.
enum RigidbodyConstraints : uint32_t {
  kConstraintsNone = 0,
  kFreezePositionX = 1u << 1,
  kFreezePositionY = 1u << 2,
  kFreezePositionZ = 1u << 3,
  kFreezeRotationX = 1u << 4,
  kFreezeRotationY = 1u << 5,
  kFreezeRotationZ = 1u << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float Mass() const { return mass_; }
  void SetMass(float mass);
  // Linear drag per second: each step scales velocity by 1 / (1 + dt * drag).
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  // Moved only by its transform; pushes dynamic bodies but is not pushed.
  bool IsKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  uint32_t Constraints() const { return constraints_; }
  void SetConstraints(uint32_t constraints);
  CollisionDetectionMode CollisionDetection() const { return collisionDetection_; }
  void SetCollisionDetection(CollisionDetectionMode mode);

  // World-space velocity in units per second.
  Vec3 Velocity() const;
  void SetVelocity(const Vec3& v);
  // World-space angular velocity in radians per second.
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(const Vec3& w);
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  // Placement of the simulated body (equals the transform's after each step).
  Vec3 Position() const;
  Quat Rotation() const;

  // A body sleeps once its speeds stayed below these thresholds for the world's sleep time.
  float SleepLinearThreshold() const { return sleepLinear_; }
  float SleepAngularThreshold() const { return sleepAngular_; }
  void SetSleepThresholds(float linear, float angular);
  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void ApplySettings();

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  uint32_t constraints_ = kConstraintsNone;
  CollisionDetectionMode collisionDetection_ = CollisionDetectionMode::Discrete;
  float sleepLinear_ = 0.1f;
  float sleepAngular_ = 0.1f;
  // Values kept while the body is not simulated.
  Vec3 velocity_{0};
  Vec3 angularVelocity_{0};

  PhysicsWorld* physics_ = nullptr;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
  std::vector<Collider*> colliders_;  // solids in the compound, then triggers that follow
  uint64_t syncedVersion_ = 0;
  bool wasAwake_ = true;
  // Continuous collision: radius of the swept sphere (0 = off) and the step's start.
  float ccdRadius_ = 0;
  Vec3 ccdFrom_{0};
  // Where the simulated body sits in the root's space: a lone solid collider off the root's
  // origin is simulated as itself, at its centre, rather than as a compound of one.
  Vec3 shapeShift_{0};
  int index_ = -1;
};

}  // namespace engine
