// The service itself: the simulation world, and the step from pre-step sync to post-step sync.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

std::atomic<uint64_t> g_backendAllocations{0};

// Small blocks the simulation library frees wait for its next request of the same size: the
// broadphase's tree nodes come and go whenever a piece moves between its trees, which would
// otherwise be a heap allocation in the middle of a race. Each block carries its size class in
// a header in front of it.
constexpr size_t kHeader = 16;  // keeps the block as aligned as malloc's
constexpr size_t kClassBytes = 16;
constexpr size_t kClasses = 16;  // blocks up to 256 bytes are kept
constexpr size_t kKeptPerClass = 512;
struct Recycler {
  std::mutex mutex;
  std::vector<void*> kept[kClasses];
  ~Recycler() {
    for (auto& list : kept)
      for (void* block : list) std::free(block);
  }
};
Recycler& Blocks() {
  static Recycler recycler;
  return recycler;
}

void* CountingAlloc(size_t size) {
  const size_t cls = (size + kClassBytes - 1) / kClassBytes;
  if (cls < kClasses) {
    Recycler& r = Blocks();
    const std::lock_guard<std::mutex> lock(r.mutex);
    if (!r.kept[cls].empty()) {
      void* block = r.kept[cls].back();
      r.kept[cls].pop_back();
      return static_cast<char*>(block) + kHeader;
    }
  }
  g_backendAllocations.fetch_add(1, std::memory_order_relaxed);
  const size_t bytes = cls < kClasses ? cls * kClassBytes : size;
  auto* block = static_cast<char*>(std::malloc(bytes + kHeader));
  if (!block) return nullptr;
  *reinterpret_cast<size_t*>(block) = cls;
  return block + kHeader;
}
void CountingFree(void* p) {
  if (!p) return;
  char* block = static_cast<char*>(p) - kHeader;
  const size_t cls = *reinterpret_cast<size_t*>(block);
  if (cls < kClasses) {
    Recycler& r = Blocks();
    const std::lock_guard<std::mutex> lock(r.mutex);
    if (r.kept[cls].size() < kKeptPerClass) {
      if (r.kept[cls].capacity() == 0) r.kept[cls].reserve(kKeptPerClass);
      r.kept[cls].push_back(block);
      return;
    }
  }
  std::free(block);
}

btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

}  // namespace

uint64_t PhysicsWorld::BackendAllocationCount() {
  return g_backendAllocations.load(std::memory_order_relaxed);
}

PhysicsWorld::PhysicsWorld() {
  static const bool installed = [] {
    btAlignedAllocSetCustom(CountingAlloc, CountingFree);
    gCalculateCombinedFrictionCallback = AverageFriction;
    gCalculateCombinedRestitutionCallback = AverageRestitution;
    return true;
  }();
  (void)installed;
  backend_ = std::make_unique<Backend>();
  backend_->world.setGravity(ToBt(gravity_));
  // Moving statics are refreshed by hand; only awake bodies need new bounds every step.
  backend_->world.setForceUpdateAllAabbs(false);
  // Room for the materials taken on a course several stages long, parked as they are taken.
  parked_.reserve(1024);
  waiting_.reserve(1024);
  moved_.reserve(1024);
  movedColliders_.reserve(1024);
  triggerPairs_.reserve(256);
  previousTriggerPairs_.reserve(256);
  solidPairs_.reserve(256);
  previousSolidPairs_.reserve(256);
  calls_.reserve(256);
}

PhysicsWorld::~PhysicsWorld() {
  // The world tears its objects down first; anything left is released quietly here.
  for (Collider* c : std::vector<Collider*>(parked_)) DropParked(*c);
  for (Collider* c : std::vector<Collider*>(colliders_)) RemoveCollider(*c);
  for (Rigidbody* rb : std::vector<Rigidbody*>(bodies_)) RemoveBody(*rb);
}

size_t PhysicsWorld::PairCount() const {
  return static_cast<size_t>(
      backend_->broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
}

void PhysicsWorld::SetGravity(const Vec3& g) {
  gravity_ = g;
  backend_->world.setGravity(ToBt(g));
  for (Rigidbody* rb : bodies_) rb->ApplySettings();
}

// ---- stepping ----

void PhysicsWorld::WakeTouching(const void* object) {
  btCollisionDispatcher& dispatcher = backend_->dispatcher;
  for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
    btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const btCollisionObject* a = manifold->getBody0();
    const btCollisionObject* b = manifold->getBody1();
    if (a == object) const_cast<btCollisionObject*>(b)->activate();
    if (b == object) const_cast<btCollisionObject*>(a)->activate();
  }
}

namespace {
// Closest solid hit along a body's sweep, skipping itself, triggers, filtered and ignored pairs,
// and surfaces it is already leaving.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btRigidBody* self, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), me(self) {
    m_collisionFilterGroup = self->getBroadphaseHandle()->m_collisionFilterGroup;
    m_collisionFilterMask = self->getBroadphaseHandle()->m_collisionFilterMask;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (other == me || !other->hasContactResponse()) return false;
    if (!me->checkCollideWith(other) || !other->checkCollideWith(me)) return false;
    return ClosestConvexResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    if (r.m_hitCollisionObject == me || !r.m_hitCollisionObject->hasContactResponse()) return 1;
    const btVector3 motion = m_convexToWorld - m_convexFromWorld;
    btVector3 normal = r.m_hitNormalLocal;
    if (!normalInWorld) normal = r.m_hitCollisionObject->getWorldTransform().getBasis() * normal;
    if (normal.dot(motion) >= 0) return 1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }
  const btRigidBody* me;
};
}  // namespace

void PhysicsWorld::SweepFastBodies() {
  for (Rigidbody* rb : bodies_) {
    if (rb->ccdRadius_ <= 0) continue;
    btRigidBody& body = *rb->body_;
    const btVector3 from = ToBt(rb->ccdFrom_);
    const btVector3 to = body.getWorldTransform().getOrigin();
    // Slow bodies are caught by the ordinary contacts.
    if ((to - from).length2() <= rb->ccdRadius_ * rb->ccdRadius_ * 0.25f) continue;
    btSphereShape sphere(rb->ccdRadius_);
    const btQuaternion rot = body.getWorldTransform().getRotation();
    SweepCallback cb(&body, from, to);
    backend_->world.convexSweepTest(&sphere, btTransform(rot, from), btTransform(rot, to), cb);
    if (!cb.hasHit()) continue;
    btTransform stopped = body.getWorldTransform();
    stopped.setOrigin(from + (to - from) * cb.m_closestHitFraction);
    body.setWorldTransform(stopped);
    body.setInterpolationWorldTransform(stopped);
    backend_->world.updateSingleAabb(&body);
  }
}

void PhysicsWorld::FixedStep(World&, float dt) {
  Step(dt);
}

void PhysicsWorld::Step(float dt) {
  PreStep();
  gDeactivationTime = sleepTime_;
  backend_->world.stepSimulation(dt, 0, dt);
  SweepFastBodies();
  PostStep();
  CollectContacts();
  Deliver();
}

void PhysicsWorld::PreStep() {
  btDiscreteDynamicsWorld& world = backend_->world;
  // Bodies moved from code since the last step jump to their new placement.
  for (Rigidbody* rb : bodies_) {
    Transform& t = rb->GetTransform();
    if (t.Version() == rb->syncedVersion_) continue;
    rb->syncedVersion_ = t.Version();
    btRigidBody& body = *rb->body_;
    const btTransform placement = Shifted(ToBt(t.Position(), t.Rotation()), rb->shapeShift_);
    body.setWorldTransform(placement);
    // A kinematic body derives its velocity from the move, so only dynamic ones jump.
    if (!rb->isKinematic_) body.setInterpolationWorldTransform(placement);
    body.activate(true);
    world.updateSingleAabb(&body);
  }
  for (Rigidbody* rb : bodies_)
    if (rb->ccdRadius_ > 0) rb->ccdFrom_ = FromBt(rb->body_->getWorldTransform().getOrigin());
  SyncMovedColliders();
  // Last, so that pieces the sync rebuilt join too.
  JoinWaiting();
}

void PhysicsWorld::SyncMovedColliders() {
  btDiscreteDynamicsWorld& world = backend_->world;
  // Only colliders whose transforms changed and triggers riding on bodies, in registration
  // order as a walk of every collider would take them.
  movedColliders_.clear();
  for (Transform* t : moved_) {
    if (!t) continue;
    t->SetMovedMark(-1);
    const size_t first = movedColliders_.size();
    t->Object().GetComponents(movedColliders_);
    movedColliders_.erase(std::remove_if(movedColliders_.begin() + static_cast<ptrdiff_t>(first),
                                         movedColliders_.end(),
                                         [this](const Collider* c) { return c->physics_ != this; }),
                          movedColliders_.end());
  }
  moved_.clear();
  for (Rigidbody* rb : bodies_)
    for (Collider* c : rb->colliders_)
      if (c->object_) movedColliders_.push_back(c);
  std::sort(movedColliders_.begin(), movedColliders_.end(),
            [](const Collider* a, const Collider* b) { return a->index_ < b->index_; });
  movedColliders_.erase(std::unique(movedColliders_.begin(), movedColliders_.end()),
                        movedColliders_.end());
  for (Collider* each : movedColliders_) {
    Collider& c = *each;
    // A waiting piece joins where it stands anyway.
    if (!c.shape_ || c.physics_ != this || c.waitingIndex_ >= 0) continue;
    Transform& t = c.GetTransform();
    if (t.Version() != c.syncedVersion_) {
      c.syncedVersion_ = t.Version();
      // A new world scale needs a new shape; a new parent may mean another body.
      if (glm::abs(t.LossyScale()) != c.builtScale_ || FindBodyFor(c) != c.body_) {
        Reattach(c);
      } else if (c.body_) {
        UpdateOffset(c);
      } else if (c.object_) {
        c.object_->setWorldTransform(WorldPlacement(c));
        world.updateSingleAabb(c.object_.get());
      }
    }
    // Triggers riding on a body follow it every step.
    if (c.body_ && c.object_) {
      c.object_->setWorldTransform(
          Shifted(c.body_->body_->getWorldTransform(), -c.body_->shapeShift_) *
          ToBt(c.offsetPosition_, c.offsetRotation_));
      world.updateSingleAabb(c.object_.get());
    }
  }
}

void PhysicsWorld::PostStep() {
  for (Rigidbody* rb : bodies_) {
    btRigidBody& body = *rb->body_;
    if (rb->isKinematic_) continue;
    const bool awake = body.isActive();
    if (!awake && !rb->wasAwake_) continue;
    rb->wasAwake_ = awake;
    const btTransform w = Shifted(body.getWorldTransform(), -rb->shapeShift_);
    Transform& t = rb->GetTransform();
    t.SetPositionAndRotation(FromBt(w.getOrigin()), FromBt(w.getRotation()));
    rb->syncedVersion_ = t.Version();
    for (Collider* c : rb->colliders_) c->syncedVersion_ = c->GetTransform().Version();
  }
}

}  // namespace engine
