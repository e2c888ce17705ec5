// Which colliders and bodies the simulation holds, and how a collider joins one: as a piece of
// the body above it, as a trigger riding on that body, or as a static piece of its own.
#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// Contact points the solver keeps room for per body: four touching pieces of four points each.
constexpr int kContactsPerBody = 16;

// A lone collider that is not turned against its body is simulated as itself, the body placed
// at the collider's centre: the compound path costs more per pair and allocates whenever a new
// pair forms, which a top rolling down the course does all the time.
btCollisionShape* DirectShape(const Rigidbody&, const btCompoundShape& compound) {
  if (compound.getNumChildShapes() != 1) return nullptr;
  const btTransform& t = compound.getChildTransform(0);
  const bool unturned = std::abs(std::abs(t.getRotation().w()) - 1) < 1e-6f;
  return unturned ? const_cast<btCollisionShape*>(compound.getChildShape(0)) : nullptr;
}
}  // namespace

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.physics_) return;
  c.physics_ = this;
  c.index_ = static_cast<int>(colliders_.size());
  colliders_.push_back(&c);
  c.GetTransform().Follow(this);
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
  Unfollow(c);
}

void PhysicsWorld::Unfollow(Collider& c) {
  Transform& t = c.GetTransform();
  if (!t.Unfollow() || t.MovedMark() < 0) return;
  moved_[t.MovedMark()] = nullptr;
  t.SetMovedMark(-1);
}

void PhysicsWorld::ForgetCollider(Collider& c) {
  if (c.ignoreEntries_ == 0) return;
  std::erase_if(ignores_, [&](const IgnoreEntry& e) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (a != &c && b != &c && a && b) return false;
    if (a) --a->ignoreEntries_;
    if (b) --b->ignoreEntries_;
    return true;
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
    if (rb) {
      o.setWorldTransform(Shifted(rb->body_->getWorldTransform(), -rb->shapeShift_) *
                          ToBt(c.offsetPosition_, c.offsetRotation_));
      o.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                          btCollisionObject::CF_KINEMATIC_OBJECT);
      o.forceActivationState(DISABLE_DEACTIVATION);
      rb->colliders_.push_back(&c);
      world.addCollisionObject(&o, kGroupBodyTrigger, kGroupAll);
    } else {
      int flags = btCollisionObject::CF_STATIC_OBJECT;
      if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      o.setCollisionFlags(flags);
      Wait(c);
    }
  }
  ApplyIgnores(c);
}

void PhysicsWorld::Detach(Collider& c) {
  if (!c.shape_) return;
  UnapplyIgnores(c);
  Rigidbody* rb = c.body_;
  if (rb) std::erase(rb->colliders_, &c);
  if (c.object_) {
    StopWaiting(c);
    if (c.object_->getBroadphaseHandle()) {
      // Bodies resting on a piece that goes away must not stay asleep in the air.
      if (c.object_->hasContactResponse()) WakeTouching(c.object_.get());
      if (rb)
        backend_->world.removeCollisionObject(c.object_.get());
      else
        RemoveStatic(*c.object_);
    }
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

}  // namespace engine
