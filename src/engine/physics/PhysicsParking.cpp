// Disabled static colliders keep their collision objects, out of play, so that a pooled piece
// comes back with a move instead of a new object.
#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// Where parked collision objects wait, far below any course, in a row with this much room
// between neighbours.
constexpr float kParkedDepth = -10000.0f;
constexpr float kParkedGap = 1.0f;
constexpr float kParkedRowLength = 100000.0f;
}  // namespace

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

}  // namespace engine
