/*
 * Forwards physics calls to the PhysicsWorld service of whichever World is current, looked up
 * again on each call so that no pointer outlives a change of world.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"

namespace engine {

PhysicsWorld* Physics::Current() {
  World* world = World::Current();
  return world ? world->GetService<PhysicsWorld>() : nullptr;
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (PhysicsWorld* p = Current()) p->IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
  PhysicsWorld* p = Current();
  return p && p->IsCollisionIgnored(a, b);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                      bool hitTriggers) {
  // Cleared here too, since the world's own reset is not reached when there is no world.
  hit = RaycastHit{};
  PhysicsWorld* p = Current();
  return p && p->Raycast(origin, direction, maxDistance, hit, hitTriggers);
}

Vec3 Physics::Gravity() {
  PhysicsWorld* p = Current();
  // Code that computes with gravity still gets a usable downward pull before a world exists.
  return p ? p->Gravity() : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vec3& g) {
  if (PhysicsWorld* p = Current()) p->SetGravity(g);
}

}  // namespace engine
