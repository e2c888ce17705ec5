#pragma once
// The physics service: one simulation world, stepped once per fixed step with exactly the fixed
// time, then trigger and collision callbacks delivered from the contacts of that step.
//
// Triggers report enter once, stay every step and exit once, to the components on the trigger's
// own object, naming the other collider. A pair whose collider was destroyed meanwhile is
// dropped without a callback. Containers are reused so that a steady step allocates nothing.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"

class btCollisionObject;

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
};

class PhysicsWorld : public Service, private Transform::MoveListener {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  void FixedStep(World& world, float dt) override;
  // One step outside the frame loop (tools, tests).
  void Step(float dt);

  Vec3 Gravity() const { return gravity_; }
  void SetGravity(const Vec3& g);
  // How long a body must stay below its thresholds to fall asleep.
  float SleepTime() const { return sleepTime_; }
  void SetSleepTime(float seconds) { sleepTime_ = seconds; }

  // Pairs that ignore each other stay ignored while either is disabled and re-enabled.
  void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  bool IsCollisionIgnored(const Collider& a, const Collider& b) const;

  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
               bool hitTriggers = false) const;

  size_t BodyCount() const { return bodies_.size(); }
  size_t ColliderCount() const { return colliders_.size(); }
  // Overlapping pairs the broadphase holds: each removal scans them all.
  size_t PairCount() const;
  // Allocations made by the simulation library itself (it bypasses operator new).
  static uint64_t BackendAllocationCount();

  struct Backend;

 private:
  friend class Collider;
  friend class Rigidbody;

  struct TriggerPair {
    int64_t selfId, otherId;
    Ref<Collider> self, other;
  };
  struct SolidPair {
    int64_t idA, idB;
    Ref<Collider> a, b;
  };
  struct PendingCall {
    enum Kind : uint8_t { Enter, Stay, Exit, Collision } kind;
    Ref<Collider> self, other;
  };
  struct IgnoreEntry {
    Ref<Collider> a, b;
    const void* appliedA = nullptr;  // collision objects the ignore was applied to
    const void* appliedB = nullptr;
  };

  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c, bool keepForReuse = false);
  void Park(Collider& c);
  void Wait(Collider& c);
  void StopWaiting(Collider& c);
  // Puts the waiting static pieces into the broadphase where they stand now.
  void JoinWaiting();
  void OrderWaiting();
  void Join(Collider& c);
  void AddStatic(btCollisionObject& o, int group, int mask);
  void RemoveStatic(btCollisionObject& o);
  bool TryResume(Collider& c);
  void DropParked(Collider& c);
  void ForgetParked(Collider& c);
  void ForgetCollider(Collider& c);
  void Attach(Collider& c);
  void Detach(Collider& c);
  void Reattach(Collider& c) {
    Detach(c);
    Attach(c);
  }
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void RefreshBody(Rigidbody& rb);
  void ApplySurface(Collider& c);
  Rigidbody* FindBodyFor(const Collider& c) const;
  void UpdateOffset(Collider& c);
  void ApplyIgnores(Collider& c);
  void UnapplyIgnores(Collider& c);
  void SetIgnoreApplied(IgnoreEntry& e, bool applied);

  void TransformMoved(Transform& t) override {
    t.SetMovedMark(static_cast<int>(moved_.size()));
    moved_.push_back(&t);
  }
  // Stops following the collider's transform once no other collider of its object is here.
  void Unfollow(Collider& c);
  void WakeTouching(const void* object);
  void SweepFastBodies();
  void PreStep();
  // Brings the simulation up to the transforms that changed since the last step.
  void SyncMovedColliders();
  void PostStep();
  void CollectContacts();
  void Deliver();

  std::unique_ptr<Backend> backend_;
  Vec3 gravity_{0, -9.81f, 0};
  float sleepTime_ = 0.25f;
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> colliders_;
  // Transforms of colliders that changed since the last step, each once (null: unfollowed since).
  std::vector<Transform*> moved_;
  std::vector<Collider*> movedColliders_;
  std::vector<Collider*> parked_;  // disabled colliders that keep their collision objects
  // Static pieces made or brought back since the last step, in that order (null: left again).
  std::vector<Collider*> waiting_;
  std::vector<std::pair<Vec3, size_t>> joinKeys_;  // scratch of OrderWaiting
  std::vector<std::pair<size_t, size_t>> joinParts_;
  std::vector<Collider*> joinOrder_;
  float parkCursor_ = 0;  // where the row of parked objects ends
  std::vector<TriggerPair> triggerPairs_, previousTriggerPairs_;
  std::vector<SolidPair> solidPairs_, previousSolidPairs_;
  std::vector<PendingCall> calls_;
  std::vector<IgnoreEntry> ignores_;
};

}  // namespace engine
