#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

std::atomic<uint64_t> g_backendAllocations{0};

void* CountingAlloc(size_t size) {
  g_backendAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void CountingFree(void* p) {
  std::free(p);
}

btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

// Solid contacts closer than this count as touching; resting contacts hover around zero.
constexpr float kTouchSlop = 0.01f;
// Where parked collision objects wait, far below any course, in a row with this much room
// between neighbours.
constexpr float kParkedDepth = -10000.0f;
constexpr float kParkedGap = 1.0f;
constexpr float kParkedRowLength = 100000.0f;
// Contact points the solver keeps room for per body: four touching pieces of four points each.
constexpr int kContactsPerBody = 16;

btTransform WorldPlacement(const Collider& c) {
  Transform& t = c.GetTransform();
  return ToBt(t.TransformPoint(c.Center()), t.Rotation());
}

Collider* ResolveCollider(const btCollisionObject* object, int childIndex) {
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

// Delivers one callback to every running component of `object`.
template <typename Fn>
void ForEachReceiver(SceneObject& object, Fn&& fn) {
  const auto& comps = object.Components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (c->IsDestroyRequested() || !c->IsActiveAndEnabled()) continue;
    fn(*c);
  }
}

bool Running(const Collider* c) {
  return c && !c->IsDestroyRequested() && !c->Owner().IsDestroyRequested() &&
         c->IsActiveAndEnabled();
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
  parked_.reserve(256);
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

void PhysicsWorld::SetGravity(const Vec3& g) {
  gravity_ = g;
  backend_->world.setGravity(ToBt(g));
  for (Rigidbody* rb : bodies_) rb->ApplySettings();
}

// ---- registration ----

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.physics_) return;
  c.physics_ = this;
  c.index_ = static_cast<int>(colliders_.size());
  colliders_.push_back(&c);
  Attach(c);
}

void PhysicsWorld::RemoveCollider(Collider& c, bool keepForReuse) {
  if (c.physics_ != this) return;
  if (keepForReuse && c.object_ && !c.body_) {
    Park(c);
  } else {
    Detach(c);
  }
  const int i = c.index_;
  colliders_[i] = colliders_.back();
  colliders_[i]->index_ = i;
  colliders_.pop_back();
  c.index_ = -1;
  c.physics_ = nullptr;
}

// Out of play: no pairs, no ray hits, far below the course, but still in the broadphase, so that
// coming back is a move rather than a new object. Each waits on a spot of its own: piled on one
// point, every new arrival would be tested against all that wait there already.
void PhysicsWorld::Park(Collider& c) {
  UnapplyIgnores(c);
  btCollisionObject& o = *c.object_;
  if (o.hasContactResponse()) WakeTouching(&o);
  btBroadphaseProxy* proxy = o.getBroadphaseHandle();
  backend_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &backend_->dispatcher);
  proxy->m_collisionFilterGroup = 0;
  proxy->m_collisionFilterMask = 0;
  btVector3 low, high;
  o.getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
  const btScalar reach = std::max({high.x() - low.x(), high.y() - low.y(), high.z() - low.z()});
  // The row starts over when it is empty or long; spots at its start have mostly been left by then.
  if (parked_.empty() || parkCursor_ > kParkedRowLength) parkCursor_ = 0;
  const btScalar x = parkCursor_ + reach * 0.5f;
  parkCursor_ += reach + kParkedGap;
  o.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(x, kParkedDepth, 0)));
  backend_->world.updateSingleAabb(&o);
  c.parkedIn_ = this;
  c.parkedIndex_ = static_cast<int>(parked_.size());
  parked_.push_back(&c);
}

// Brings a parked collider back where it now stands, when it is still a static piece of the
// same size; false when it needs a new object.
bool PhysicsWorld::TryResume(Collider& c) {
  Transform& t = c.GetTransform();
  const bool fits = glm::abs(t.LossyScale()) == c.builtScale_ && !FindBodyFor(c);
  if (!fits) {
    DropParked(c);
    return false;
  }
  ForgetParked(c);
  c.syncedVersion_ = t.Version();
  btCollisionObject& o = *c.object_;
  o.setFriction(c.friction_);
  o.setRestitution(c.bounciness_);
  o.setWorldTransform(WorldPlacement(c));
  btBroadphaseProxy* proxy = o.getBroadphaseHandle();
  proxy->m_collisionFilterGroup = c.isTrigger_ ? kGroupStaticTrigger : kGroupStatic;
  proxy->m_collisionFilterMask = kGroupAll ^ kGroupStatic ^ kGroupStaticTrigger;
  // The jump back makes the broadphase look for pairs at once, as for a new object.
  backend_->world.updateSingleAabb(&o);
  ApplyIgnores(c);
  return true;
}

void PhysicsWorld::DropParked(Collider& c) {
  if (c.parkedIn_ != this) return;
  ForgetParked(c);
  backend_->world.removeCollisionObject(c.object_.get());
  c.object_.reset();
  c.shape_.reset();
}

void PhysicsWorld::ForgetParked(Collider& c) {
  const int i = c.parkedIndex_;
  parked_[i] = parked_.back();
  parked_[i]->parkedIndex_ = i;
  parked_.pop_back();
  c.parkedIndex_ = -1;
  c.parkedIn_ = nullptr;
}

void PhysicsWorld::ForgetCollider(Collider& c) {
  std::erase_if(ignores_, [&](const IgnoreEntry& e) {
    return e.a.Get() == &c || e.b.Get() == &c || !e.a || !e.b;
  });
}

Rigidbody* PhysicsWorld::FindBodyFor(const Collider& c) const {
  for (Transform* t = &c.GetTransform(); t; t = t->Parent()) {
    for (const auto& comp : t->Object().Components()) {
      auto* rb = dynamic_cast<Rigidbody*>(comp.get());
      if (rb && rb->physics_ == this) return rb;
    }
  }
  return nullptr;
}

void PhysicsWorld::Attach(Collider& c) {
  if (c.parkedIn_ == this && TryResume(c)) return;
  if (c.parkedIn_) c.parkedIn_->DropParked(c);
  btDiscreteDynamicsWorld& world = backend_->world;
  Transform& t = c.GetTransform();
  const Vec3 scale = glm::abs(t.LossyScale());
  c.builtScale_ = scale;
  c.shape_ = c.CreateShape(scale);
  c.shape_->setUserPointer(&c);
  c.syncedVersion_ = t.Version();

  Rigidbody* rb = FindBodyFor(c);
  c.body_ = rb;
  if (rb) {
    // Placement relative to the body, so the collider rides along.
    Transform& bt = rb->GetTransform();
    const Quat inv = glm::inverse(bt.Rotation());
    c.offsetPosition_ = inv * (t.TransformPoint(c.Center()) - bt.Position());
    c.offsetRotation_ = glm::normalize(inv * t.Rotation());
  }

  if (rb && !c.isTrigger_) {
    rb->compound_->addChildShape(ToBt(c.offsetPosition_, c.offsetRotation_), c.shape_.get());
    rb->colliders_.insert(rb->colliders_.begin(), &c);
    RefreshBody(*rb);
  } else {
    c.object_ = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object_;
    o.setCollisionShape(c.shape_.get());
    o.setUserPointer(&c);
    o.setUserIndex(kOwnerCollider);
    o.setFriction(c.friction_);
    o.setRestitution(c.bounciness_);
    int group, mask;
    if (rb) {
      o.setWorldTransform(Shifted(rb->body_->getWorldTransform(), -rb->shapeShift_) *
                          ToBt(c.offsetPosition_, c.offsetRotation_));
      o.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                          btCollisionObject::CF_KINEMATIC_OBJECT);
      o.forceActivationState(DISABLE_DEACTIVATION);
      group = kGroupBodyTrigger;
      mask = kGroupAll;
      rb->colliders_.push_back(&c);
    } else {
      o.setWorldTransform(WorldPlacement(c));
      int flags = btCollisionObject::CF_STATIC_OBJECT;
      if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      o.setCollisionFlags(flags);
      group = c.isTrigger_ ? kGroupStaticTrigger : kGroupStatic;
      mask = kGroupAll ^ kGroupStatic ^ kGroupStaticTrigger;
    }
    world.addCollisionObject(&o, group, mask);
  }
  ApplyIgnores(c);
}

void PhysicsWorld::Detach(Collider& c) {
  if (!c.shape_) return;
  UnapplyIgnores(c);
  Rigidbody* rb = c.body_;
  if (rb) std::erase(rb->colliders_, &c);
  if (c.object_) {
    // Bodies resting on a piece that goes away must not stay asleep in the air.
    if (c.object_->hasContactResponse()) WakeTouching(c.object_.get());
    backend_->world.removeCollisionObject(c.object_.get());
    c.object_.reset();
  } else if (rb) {
    rb->compound_->removeChildShape(c.shape_.get());
    RefreshBody(*rb);
  }
  c.shape_.reset();
  c.body_ = nullptr;
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
  if (rb.physics_) return;
  rb.physics_ = this;
  rb.index_ = static_cast<int>(bodies_.size());
  bodies_.push_back(&rb);
  backend_->solver.ReserveContacts(kContactsPerBody * static_cast<int>(bodies_.size()));

  rb.compound_ = std::make_unique<btCompoundShape>(true, 4);
  rb.shapeShift_ = Vec3(0);  // a fresh body starts at its root
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, rb.compound_.get());
  rb.body_ = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *rb.body_;
  body.setUserPointer(&rb);
  body.setUserIndex(kOwnerBody);
  Transform& t = rb.GetTransform();
  const btTransform placement = ToBt(t.Position(), t.Rotation());
  body.setWorldTransform(placement);
  body.setInterpolationWorldTransform(placement);
  rb.syncedVersion_ = t.Version();
  rb.wasAwake_ = true;
  rb.ApplySettings();
  if (!rb.isKinematic_) {
    body.setLinearVelocity(ToBt(rb.velocity_) * body.getLinearFactor());
    body.setAngularVelocity(ToBt(rb.angularVelocity_) * body.getAngularFactor());
  }
  RefreshBody(rb);

  // Colliders below that were static (or on an outer body) now belong to this one.
  std::vector<Collider*> below;
  rb.Owner().GetComponentsInChildren(below, true);
  for (Collider* c : below)
    if (c->physics_ == this && c->body_ != &rb && FindBodyFor(*c) == &rb) Reattach(*c);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  if (rb.physics_ != this) return;
  // Keep what the body was doing in case it comes back.
  rb.velocity_ = FromBt(rb.body_->getLinearVelocity());
  rb.angularVelocity_ = FromBt(rb.body_->getAngularVelocity());
  std::vector<Collider*> attached(rb.colliders_);
  for (Collider* c : attached) Detach(*c);
  if (rb.body_->isInWorld()) backend_->world.removeRigidBody(rb.body_.get());
  const int i = rb.index_;
  bodies_[i] = bodies_.back();
  bodies_[i]->index_ = i;
  bodies_.pop_back();
  rb.index_ = -1;
  rb.physics_ = nullptr;
  rb.body_.reset();
  rb.compound_.reset();
  // Colliders still running fall back to an outer body or become static.
  for (Collider* c : attached)
    if (c->physics_ == this && c->IsActiveAndEnabled() && !c->IsDestroyRequested()) Attach(*c);
}

namespace {
// A lone collider that is not turned against its body is simulated as itself, the body placed
// at the collider's centre: the compound path costs more per pair and allocates whenever a new
// pair forms, which a top rolling down the course does all the time.
btCollisionShape* DirectShape(const Rigidbody& rb, const btCompoundShape& compound) {
  if (compound.getNumChildShapes() != 1) return nullptr;
  const btTransform& t = compound.getChildTransform(0);
  const bool unturned = std::abs(std::abs(t.getRotation().w()) - 1) < 1e-6f;
  return unturned ? const_cast<btCollisionShape*>(compound.getChildShape(0)) : nullptr;
}
}  // namespace

// Mass, flags, filter and continuous collision after a change of shape or settings.
void PhysicsWorld::RefreshBody(Rigidbody& rb) {
  btRigidBody& body = *rb.body_;
  btCompoundShape& shape = *rb.compound_;
  btDiscreteDynamicsWorld& world = backend_->world;
  if (body.isInWorld()) world.removeRigidBody(&body);
  btCollisionShape* direct = DirectShape(rb, shape);
  body.setCollisionShape(direct ? direct : static_cast<btCollisionShape*>(&shape));
  // The root stays where it is when the simulated body moves onto (or off) its shape's centre.
  const Vec3 shift = direct ? FromBt(shape.getChildTransform(0).getOrigin()) : Vec3(0);
  if (shift != rb.shapeShift_) {
    const btTransform root = Shifted(body.getWorldTransform(), -rb.shapeShift_);
    const btTransform rootWas = Shifted(body.getInterpolationWorldTransform(), -rb.shapeShift_);
    rb.shapeShift_ = shift;
    body.setWorldTransform(Shifted(root, shift));
    body.setInterpolationWorldTransform(Shifted(rootWas, shift));
  }

  const bool kinematic = rb.isKinematic_;
  const float mass = kinematic ? 0.0f : rb.mass_;
  btVector3 inertia(0, 0, 0);
  const int n = shape.getNumChildShapes();
  if (!kinematic) {
    if (n == 1) {
      shape.getChildShape(0)->calculateLocalInertia(mass, inertia);
    } else if (n > 1) {
      shape.calculateLocalInertia(mass, inertia);
    } else {
      inertia = btVector3(1, 1, 1) * (mass * 0.1f);
    }
  }
  body.setMassProps(mass, inertia);
  body.updateInertiaTensor();

  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  if (kinematic) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else if (body.getActivationState() == DISABLE_DEACTIVATION) {
    body.forceActivationState(ACTIVE_TAG);
  }

  // The library skips its own swept test for compound shapes, so the step sweeps by hand.
  rb.ccdRadius_ = 0;
  if (n > 0 && !kinematic && rb.collisionDetection_ == CollisionDetectionMode::Continuous) {
    btVector3 mn, mx;
    shape.getAabb(btTransform::getIdentity(), mn, mx);
    const btVector3 half = (mx - mn) * 0.5f;
    rb.ccdRadius_ = std::max(half[half.minAxis()] * 0.8f, 1e-3f);
  }

  int group = kinematic ? kGroupKinematic : kGroupDynamic;
  int mask = kinematic ? (kGroupAll ^ kGroupStatic ^ kGroupKinematic) : kGroupAll;
  // A body without solid colliders is simulated but touches nothing.
  if (n == 0) mask = 0;
  // One surface per body: the average over its solid colliders.
  float friction = 0, restitution = 0;
  int solids = 0;
  for (const Collider* c : rb.colliders_) {
    if (c->object_) continue;
    friction += c->friction_;
    restitution += c->bounciness_;
    ++solids;
  }
  body.setFriction(solids ? friction / solids : 0.6f);
  body.setRestitution(solids ? restitution / solids : 0.0f);

  world.addRigidBody(&body, group, mask);
  rb.ApplySettings();
  body.activate(true);
}

void PhysicsWorld::ApplySurface(Collider& c) {
  if (c.object_) {
    c.object_->setFriction(c.friction_);
    c.object_->setRestitution(c.bounciness_);
  } else if (c.body_) {
    RefreshBody(*c.body_);
  }
}

// ---- ignored pairs ----

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  auto it = std::find_if(ignores_.begin(), ignores_.end(), [&](const IgnoreEntry& e) {
    return (e.a.Get() == &a && e.b.Get() == &b) || (e.a.Get() == &b && e.b.Get() == &a);
  });
  if (ignore) {
    if (it != ignores_.end()) return;
    ignores_.push_back({&a, &b, nullptr, nullptr});
    SetIgnoreApplied(ignores_.back(), true);
  } else if (it != ignores_.end()) {
    SetIgnoreApplied(*it, false);
    ignores_.erase(it);
  }
}

bool PhysicsWorld::IsCollisionIgnored(const Collider& a, const Collider& b) const {
  return std::any_of(ignores_.begin(), ignores_.end(), [&](const IgnoreEntry& e) {
    return (e.a.Get() == &a && e.b.Get() == &b) || (e.a.Get() == &b && e.b.Get() == &a);
  });
}

void PhysicsWorld::SetIgnoreApplied(IgnoreEntry& e, bool applied) {
  auto objectOf = [](Collider* c) -> btCollisionObject* {
    if (!c || !c->physics_ || !c->shape_) return nullptr;
    if (c->object_) return c->object_.get();
    return c->body_ ? c->body_->body_.get() : nullptr;
  };
  auto sharedBy = [&](const IgnoreEntry& self, const void* a, const void* b) {
    for (const IgnoreEntry& o : ignores_) {
      if (&o == &self) continue;
      if ((o.appliedA == a && o.appliedB == b) || (o.appliedA == b && o.appliedB == a)) return true;
    }
    return false;
  };
  if (applied) {
    if (e.appliedA) return;
    btCollisionObject* a = objectOf(e.a.Get());
    btCollisionObject* b = objectOf(e.b.Get());
    if (!a || !b || a == b) return;
    if (!sharedBy(e, a, b)) {
      a->setIgnoreCollisionCheck(b, true);
      b->setIgnoreCollisionCheck(a, true);
      WakeTouching(a);
      WakeTouching(b);
      // Drop contacts the pair already has, or they would linger.
      btBroadphasePair* pair = backend_->broadphase.getOverlappingPairCache()->findPair(
          a->getBroadphaseHandle(), b->getBroadphaseHandle());
      if (pair)
        backend_->broadphase.getOverlappingPairCache()->cleanOverlappingPair(*pair,
                                                                             &backend_->dispatcher);
    }
    e.appliedA = a;
    e.appliedB = b;
  } else {
    if (!e.appliedA) return;
    auto* a = const_cast<btCollisionObject*>(static_cast<const btCollisionObject*>(e.appliedA));
    auto* b = const_cast<btCollisionObject*>(static_cast<const btCollisionObject*>(e.appliedB));
    const void* pa = e.appliedA;
    const void* pb = e.appliedB;
    e.appliedA = e.appliedB = nullptr;
    if (!sharedBy(e, pa, pb)) {
      a->setIgnoreCollisionCheck(b, false);
      b->setIgnoreCollisionCheck(a, false);
    }
  }
}

void PhysicsWorld::ApplyIgnores(Collider& c) {
  for (IgnoreEntry& e : ignores_)
    if (e.a.Get() == &c || e.b.Get() == &c) SetIgnoreApplied(e, true);
}

void PhysicsWorld::UnapplyIgnores(Collider& c) {
  for (IgnoreEntry& e : ignores_)
    if (e.appliedA && (e.a.Get() == &c || e.b.Get() == &c)) SetIgnoreApplied(e, false);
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
  SweepCallback(const btRigidBody* me, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), me(me) {
    m_collisionFilterGroup = me->getBroadphaseHandle()->m_collisionFilterGroup;
    m_collisionFilterMask = me->getBroadphaseHandle()->m_collisionFilterMask;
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

void PhysicsWorld::UpdateOffset(Collider& c) {
  Rigidbody& rb = *c.body_;
  Transform& t = c.GetTransform();
  Transform& bt = rb.GetTransform();
  const Quat inv = glm::inverse(bt.Rotation());
  c.offsetPosition_ = inv * (t.TransformPoint(c.Center()) - bt.Position());
  c.offsetRotation_ = glm::normalize(inv * t.Rotation());
  if (!c.object_) {
    btCompoundShape& shape = *rb.compound_;
    for (int i = 0; i < shape.getNumChildShapes(); ++i) {
      if (shape.getChildShape(i) == c.shape_.get()) {
        shape.updateChildTransform(i, ToBt(c.offsetPosition_, c.offsetRotation_), true);
        break;
      }
    }
    const bool direct = !rb.body_->getCollisionShape()->isCompound();
    const btCollisionShape* wanted = DirectShape(rb, shape);
    const bool shiftMoved =
        wanted && FromBt(shape.getChildTransform(0).getOrigin()) != rb.shapeShift_;
    if (direct != (wanted != nullptr) || shiftMoved) {
      RefreshBody(rb);
    } else {
      backend_->world.updateSingleAabb(rb.body_.get());
    }
  }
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
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider& c = *colliders_[i];
    if (!c.shape_) continue;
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

void PhysicsWorld::CollectContacts() {
  triggerPairs_.clear();
  solidPairs_.clear();
  btCollisionDispatcher& dispatcher = backend_->dispatcher;
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const btCollisionObject* a = manifold->getBody0();
    const btCollisionObject* b = manifold->getBody1();
    const bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
    const float limit = trigger ? 0.0f : kTouchSlop;
    const int points = manifold->getNumContacts();
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& pt = manifold->getContactPoint(p);
      if (pt.getDistance() > limit) continue;
      Collider* ca = ResolveCollider(a, pt.m_index0);
      Collider* cb = ResolveCollider(b, pt.m_index1);
      if (!ca || !cb || ca == cb) continue;
      // Pieces of one body do not meet each other.
      if (ca->body_ && ca->body_ == cb->body_) break;
      if (trigger) {
        if (ca->isTrigger_) triggerPairs_.push_back({ca->InstanceId(), cb->InstanceId(), ca, cb});
        if (cb->isTrigger_) triggerPairs_.push_back({cb->InstanceId(), ca->InstanceId(), cb, ca});
        break;  // one point is enough for a standalone trigger pair
      }
      if (ca->InstanceId() > cb->InstanceId()) std::swap(ca, cb);
      solidPairs_.push_back({ca->InstanceId(), cb->InstanceId(), ca, cb});
    }
  }
  auto byTrigger = [](const TriggerPair& x, const TriggerPair& y) {
    return x.selfId != y.selfId ? x.selfId < y.selfId : x.otherId < y.otherId;
  };
  auto sameTrigger = [](const TriggerPair& x, const TriggerPair& y) {
    return x.selfId == y.selfId && x.otherId == y.otherId;
  };
  std::sort(triggerPairs_.begin(), triggerPairs_.end(), byTrigger);
  triggerPairs_.erase(std::unique(triggerPairs_.begin(), triggerPairs_.end(), sameTrigger),
                      triggerPairs_.end());
  auto bySolid = [](const SolidPair& x, const SolidPair& y) {
    return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB;
  };
  auto sameSolid = [](const SolidPair& x, const SolidPair& y) {
    return x.idA == y.idA && x.idB == y.idB;
  };
  std::sort(solidPairs_.begin(), solidPairs_.end(), bySolid);
  solidPairs_.erase(std::unique(solidPairs_.begin(), solidPairs_.end(), sameSolid),
                    solidPairs_.end());

  // Diff against the previous step.
  calls_.clear();
  size_t i = 0, j = 0;
  const auto& cur = triggerPairs_;
  const auto& prev = previousTriggerPairs_;
  while (i < cur.size() || j < prev.size()) {
    if (j == prev.size() || (i < cur.size() && byTrigger(cur[i], prev[j]))) {
      calls_.push_back({PendingCall::Enter, cur[i].self, cur[i].other});
      ++i;
    } else if (i == cur.size() || byTrigger(prev[j], cur[i])) {
      calls_.push_back({PendingCall::Exit, prev[j].self, prev[j].other});
      ++j;
    } else {
      calls_.push_back({PendingCall::Stay, cur[i].self, cur[i].other});
      ++i;
      ++j;
    }
  }
  i = j = 0;
  const auto& scur = solidPairs_;
  const auto& sprev = previousSolidPairs_;
  while (i < scur.size()) {
    if (j == sprev.size() || bySolid(scur[i], sprev[j])) {
      calls_.push_back({PendingCall::Collision, scur[i].a, scur[i].b});
      ++i;
    } else if (bySolid(sprev[j], scur[i])) {
      ++j;
    } else {
      ++i;
      ++j;
    }
  }
  previousTriggerPairs_.swap(triggerPairs_);
  previousSolidPairs_.swap(solidPairs_);
}

void PhysicsWorld::Deliver() {
  // Callbacks may disable, move or destroy anything; each call re-checks both sides.
  for (size_t k = 0; k < calls_.size(); ++k) {
    const PendingCall call = calls_[k];
    Collider* self = call.self.Get();
    Collider* other = call.other.Get();
    if (!self || !other) continue;  // destroyed meanwhile: the pair is dropped
    switch (call.kind) {
      case PendingCall::Enter:
        if (!Running(self) || !Running(other)) break;
        ForEachReceiver(self->Owner(), [&](Component& r) { r.OnTriggerEnter(*other); });
        break;
      case PendingCall::Stay:
        if (!Running(self) || !Running(other)) break;
        ForEachReceiver(self->Owner(), [&](Component& r) { r.OnTriggerStay(*other); });
        break;
      case PendingCall::Exit:
        if (!Running(self)) break;
        ForEachReceiver(self->Owner(), [&](Component& r) { r.OnTriggerExit(*other); });
        break;
      case PendingCall::Collision: {
        if (!Running(self) || !Running(other)) break;
        auto notify = [](Collider& me, Collider& them) {
          ForEachReceiver(me.Owner(), [&](Component& r) { r.OnCollisionEnter(them); });
          Rigidbody* rb = me.AttachedRigidbody();
          if (rb && &rb->Owner() != &me.Owner())
            ForEachReceiver(rb->Owner(), [&](Component& r) { r.OnCollisionEnter(them); });
        };
        notify(*self, *other);
        if (Running(self) && Running(other)) notify(*other, *self);
        break;
      }
    }
  }
  calls_.clear();
}

// ---- queries ----

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           RaycastHit& hit, bool hitTriggers) const {
  hit = RaycastHit{};
  const float len = glm::length(direction);
  if (len <= 0 || maxDistance <= 0) return false;
  const Vec3 dir = direction / len;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * maxDistance);

  struct Callback : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool hitTriggers = false;
    int childIndex = -1;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (!hitTriggers && !o->hasContactResponse()) return false;
      return ClosestRayResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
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
  hit.distance = cb.m_closestHitFraction * maxDistance;
  return hit.collider != nullptr;
}

}  // namespace engine
