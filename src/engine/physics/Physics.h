/*
 * Gives callers static entry points to the current world's physics, so they need not find or hold
 * the service themselves.
 */
#pragma once
// Scene-wide physics queries on the running world's PhysicsWorld; harmless without one.
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Physics {
 public:
  static PhysicsWorld* Current();
  static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  // For colliders that may be absent: a null on either side makes the call do nothing.
  static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true) {
    if (a && b) IgnoreCollision(*a, *b, ignore);
  }
  static bool GetIgnoreCollision(const Collider& a, const Collider& b);
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                      bool hitTriggers = false);
  static Vec3 Gravity();
  static void SetGravity(const Vec3& g);
};

}  // namespace engine
