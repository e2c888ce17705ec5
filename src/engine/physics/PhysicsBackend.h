#pragma once
// Internal to the physics service: the simulation library's world and conversions.
#include <LinearMath/btPoolAllocator.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/MathTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Collision filter groups. Triggers get groups of their own so that two triggers that follow
// moving (even kinematic) bodies still pair; static pieces never pair with each other.
enum PhysicsGroup : int {
  kGroupDynamic = 1 << 0,
  kGroupStatic = 1 << 1,
  kGroupKinematic = 1 << 2,
  kGroupStaticTrigger = 1 << 6,
  kGroupBodyTrigger = 1 << 7,
  kGroupAll = -1,
};

// What a collision object's user index says its user pointer is.
enum PhysicsOwnerKind : int { kOwnerNone = 0, kOwnerCollider = 1, kOwnerBody = 2 };

// The solver, with room set aside for its per-step contact arrays: they otherwise grow the first
// time a step meets more contacts than any before, in the middle of a race.
class ContactReservingSolver : public btSequentialImpulseConstraintSolver {
 public:
  void ReserveContacts(int contacts) {
    if (contacts <= m_tmpSolverContactConstraintPool.capacity()) return;
    m_tmpSolverContactConstraintPool.reserve(contacts);
    m_orderTmpConstraintPool.reserve(contacts);
    // Up to two friction directions per contact.
    m_tmpSolverContactFrictionConstraintPool.reserve(2 * contacts);
    m_orderFrictionConstraintPool.reserve(2 * contacts);
  }
};

// Room for as many contact manifolds as the pool holds: the list otherwise grows the first time
// a race has more touching pairs at once than ever before.
class ManifoldReservingDispatcher : public btCollisionDispatcher {
 public:
  explicit ManifoldReservingDispatcher(btCollisionConfiguration* config)
      : btCollisionDispatcher(config) {
    m_manifoldsPtr.reserve(config->getPersistentManifoldPool()->getMaxCount());
  }
};

// Static pieces and the triggers riding on bodies get their bounds from the service when they
// move (PreStep), so the step refreshes only the bodies': a longer course costs a step no more.
class BodyBoundsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (m_forceUpdateAllAabbs || body->isActive()) updateSingleAabb(body);
    }
  }
};

// Room for this many overlapping pairs from the start (a power of two, as the cache's hashing
// needs): the pair list otherwise grows the first time a race has more overlaps at once than
// ever before.
class PairReservingCache : public btHashedOverlappingPairCache {
 public:
  explicit PairReservingCache(int pairs) {
    getOverlappingPairArray().reserve(pairs);
    m_hashTable.resize(pairs);
    m_next.resize(pairs);
    for (int i = 0; i < pairs; ++i) m_hashTable[i] = m_next[i] = BT_NULL_PAIR;
  }
};

struct PhysicsWorld::Backend {
  btDefaultCollisionConfiguration config;
  ManifoldReservingDispatcher dispatcher{&config};
  PairReservingCache pairs{4096};
  btDbvtBroadphase broadphase{&pairs};
  ContactReservingSolver solver;
  BodyBoundsWorld world{&dispatcher, &broadphase, &solver, &config};

  Backend() {
    // The broadphase's ray stacks are made on the first sweep or ray, mid-race otherwise.
    for (int i = 0; i < broadphase.m_rayTestStacks.size(); ++i)
      broadphase.m_rayTestStacks[i].reserve(512);
  }
};

inline btVector3 ToBt(const Vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline Vec3 FromBt(const btVector3& v) {
  return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quat& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat FromBt(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vec3& p, const Quat& q) {
  return btTransform(ToBt(q), ToBt(p));
}
// `t` moved by `shift` in its own space: root to simulated body with the body's shape shift,
// body to root with the negated shift.
inline btTransform Shifted(const btTransform& t, const Vec3& shift) {
  return btTransform(t.getRotation(), t(ToBt(shift)));
}

// Where a collider's static object stands: its transform's placement of the collider's centre.
inline btTransform WorldPlacement(const Collider& c) {
  Transform& t = c.GetTransform();
  return ToBt(t.TransformPoint(c.Center()), t.Rotation());
}

// The collider a collision object (and, for a body, the piece of its compound shape) stands for.
inline Collider* ResolveCollider(const btCollisionObject* object, int childIndex) {
  switch (object->getUserIndex()) {
    case kOwnerCollider:
      return static_cast<Collider*>(object->getUserPointer());
    case kOwnerBody: {
      if (!object->getCollisionShape()->isCompound())
        return static_cast<Collider*>(object->getCollisionShape()->getUserPointer());
      auto* shape = static_cast<const btCompoundShape*>(object->getCollisionShape());
      const int n = shape->getNumChildShapes();
      if (n == 0) return nullptr;
      if (childIndex < 0 || childIndex >= n) childIndex = 0;
      return static_cast<Collider*>(shape->getChildShape(childIndex)->getUserPointer());
    }
    default:
      return nullptr;
  }
}

}  // namespace engine
