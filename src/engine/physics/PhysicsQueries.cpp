// Questions asked of the simulation outside the step.
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Finds the closest hit along the ray. The direction may have any length, but a zero one, like a
// distance of zero or less, counts as a miss.
bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           RaycastHit& hit, bool hitTriggers) const {
  hit = RaycastHit{};
  // Pieces made since the last step are hit too. The service itself is never a const object.
  const_cast<PhysicsWorld*>(this)->JoinWaiting();
  const float len = glm::length(direction);
  if (len <= 0 || maxDistance <= 0) return false;
  const Vec3 dir = direction / len;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * maxDistance);

  struct Callback : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool hitTriggers = false;
    int childIndex = -1;
    // Triggers are turned away before their shapes are tested, so one in front cannot hide a solid
    // piece behind it.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (!hitTriggers && !o->hasContactResponse()) return false;
      return ClosestRayResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
      // For a compound shape the library reports the child's index here. Without one, -1 remains
      // and ResolveCollider falls back to the first child.
      childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
  } cb(from, to);
  cb.hitTriggers = hitTriggers;
  backend_->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  hit.collider = ResolveCollider(cb.m_collisionObject, cb.childIndex);
  hit.point = FromBt(cb.m_hitPointWorld);
  hit.normal = FromBt(cb.m_hitNormalWorld.normalized());
  // The fraction runs from 0 to 1 along the ray: 0.25 of a 20 unit ray is a distance of 5.
  hit.distance = cb.m_closestHitFraction * maxDistance;
  return hit.collider != nullptr;
}

}  // namespace engine
