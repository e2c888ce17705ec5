// Static colliders out of play: new or returning pieces waiting to join the broadphase, and
// disabled ones that keep their collision objects so that a pooled piece comes back without a
// new object.
#include <algorithm>
#include <cmath>
#include <limits>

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
// Fewer waiting pieces than this join in the order they came.
constexpr size_t kOrderedJoin = 64;
}  // namespace

// A static piece enters the broadphase at the next step or query, once, where it stands by then:
// a stage build places and sizes hundreds of pieces after making them, and each move of one
// already in the broadphase is a search for pairs, each resize a removal that scans every pair.
void PhysicsWorld::Wait(Collider& c) {
  if (c.waitingIndex_ >= 0) return;
  c.waitingIndex_ = static_cast<int>(waiting_.size());
  waiting_.push_back(&c);
}

void PhysicsWorld::StopWaiting(Collider& c) {
  if (c.waitingIndex_ < 0) return;
  waiting_[c.waitingIndex_] = nullptr;
  c.waitingIndex_ = -1;
}

void PhysicsWorld::JoinWaiting() {
  if (waiting_.size() >= kOrderedJoin) OrderWaiting();
  // Joining may send a piece to a body, or back to the end of the list; indices stay valid.
  for (size_t i = 0; i < waiting_.size(); ++i) {
    Collider* c = waiting_[i];
    if (!c) continue;
    waiting_[i] = nullptr;
    c->waitingIndex_ = -1;
    Join(*c);
  }
  waiting_.clear();
}

// Pieces joining in a row along the course would grow the broadphase's tree into a chain, each
// insertion and pair search walking all the pieces before it. Middles first keep it shallow:
// the middle piece along the widest side of the whole set, then of each half, and so on.
void PhysicsWorld::OrderWaiting() {
  joinKeys_.clear();
  for (size_t i = 0; i < waiting_.size(); ++i) {
    const Collider* c = waiting_[i];
    if (!c) continue;
    // A parked piece joins on its parking spot.
    Vec3 p = c->parkedIn_ == this ? FromBt(c->object_->getWorldTransform().getOrigin())
                                  : c->GetTransform().Position();
    for (int k = 0; k < 3; ++k)
      if (!std::isfinite(p[k])) p[k] = 0;
    joinKeys_.emplace_back(p, i);
  }
  joinOrder_.clear();
  joinParts_.clear();
  joinParts_.emplace_back(0, joinKeys_.size());
  for (size_t part = 0; part < joinParts_.size(); ++part) {
    const auto [from, to] = joinParts_[part];
    if (from >= to) continue;
    Vec3 lo = joinKeys_[from].first, hi = lo;
    for (size_t i = from + 1; i < to; ++i) {
      lo = glm::min(lo, joinKeys_[i].first);
      hi = glm::max(hi, joinKeys_[i].first);
    }
    const Vec3 spread = hi - lo;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0
                     : spread.y >= spread.z                       ? 1
                                                                  : 2;
    const size_t middle = from + (to - from) / 2;
    const auto first = joinKeys_.begin();
    std::nth_element(first + static_cast<std::ptrdiff_t>(from),
                     first + static_cast<std::ptrdiff_t>(middle),
                     first + static_cast<std::ptrdiff_t>(to), [axis](const auto& x, const auto& y) {
                       return x.first[axis] < y.first[axis] ||
                              (x.first[axis] == y.first[axis] && x.second < y.second);
                     });
    joinOrder_.push_back(waiting_[joinKeys_[middle].second]);
    joinParts_.emplace_back(from, middle);
    joinParts_.emplace_back(middle + 1, to);
  }
  waiting_.assign(joinOrder_.begin(), joinOrder_.end());
  for (size_t i = 0; i < waiting_.size(); ++i) waiting_[i]->waitingIndex_ = static_cast<int>(i);
}

void PhysicsWorld::Join(Collider& c) {
  Transform& t = c.GetTransform();
  btCollisionObject& o = *c.object_;
  if (c.parkedIn_ == this) {
    // Out of play on its parking spot, so that a pooled piece handed out in a race is moved, not
    // given a new proxy.
    AddStatic(o, 0, 0);
    return;
  }
  if (t.Version() != c.syncedVersion_) {
    c.syncedVersion_ = t.Version();
    if (FindBodyFor(c)) {
      Reattach(c);
      return;
    }
    const Vec3 scale = glm::abs(t.LossyScale());
    if (scale != c.builtScale_) {
      // Nothing but this object uses the shape yet, so it is swapped in place.
      std::unique_ptr<btCollisionShape> shape = c.CreateShape(scale);
      shape->setUserPointer(&c);
      o.setCollisionShape(shape.get());
      c.shape_ = std::move(shape);
      c.builtScale_ = scale;
    }
  }
  o.setWorldTransform(WorldPlacement(c));
  const int group = c.isTrigger_ ? kGroupStaticTrigger : kGroupStatic;
  const int mask = kGroupAll ^ kGroupStatic ^ kGroupStaticTrigger;
  if (btBroadphaseProxy* proxy = o.getBroadphaseHandle()) {
    // Back from its parking spot.
    proxy->m_collisionFilterGroup = group;
    proxy->m_collisionFilterMask = mask;
    backend_->world.updateSingleAabb(&o);
  } else {
    AddStatic(o, group, mask);
  }
}

// Static pieces stand in the broadphase only, not in the simulation's list of objects: the
// simulation walks that list several times a step, and a long course has thousands of pieces
// that never move.
void PhysicsWorld::AddStatic(btCollisionObject& o, int group, int mask) {
  btVector3 low, high;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), low, high);
  o.setBroadphaseHandle(backend_->broadphase.createProxy(
      low, high, o.getCollisionShape()->getShapeType(), &o, group, mask, &backend_->dispatcher));
}

void PhysicsWorld::RemoveStatic(btCollisionObject& o) {
  btBroadphaseProxy* proxy = o.getBroadphaseHandle();
  if (!proxy) return;
  backend_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &backend_->dispatcher);
  backend_->broadphase.destroyProxy(proxy, &backend_->dispatcher);
  o.setBroadphaseHandle(nullptr);
}

// Out of play: no pairs, no ray hits, far below the course, but in the broadphase (a piece that
// never joined joins there), so that coming back is a move rather than a new proxy. Each waits
// on a spot of its own: piled on one point, every new arrival would be tested against all that
// wait there already.
void PhysicsWorld::Park(Collider& c) {
  UnapplyIgnores(c);
  StopWaiting(c);
  c.parkedIn_ = this;
  c.parkedIndex_ = static_cast<int>(parked_.size());
  parked_.push_back(&c);
  btCollisionObject& o = *c.object_;
  btBroadphaseProxy* proxy = o.getBroadphaseHandle();
  if (proxy) {
    if (o.hasContactResponse()) WakeTouching(&o);
    backend_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy,
                                                                        &backend_->dispatcher);
    proxy->m_collisionFilterGroup = 0;
    proxy->m_collisionFilterMask = 0;
  }
  btVector3 low, high;
  o.getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
  const btScalar reach = std::max({high.x() - low.x(), high.y() - low.y(), high.z() - low.z()});
  // The row starts over when it is empty or long; spots at its start have mostly been left by then.
  if (parked_.empty() || parkCursor_ > kParkedRowLength) parkCursor_ = 0;
  const btScalar x = parkCursor_ + reach * 0.5f;
  parkCursor_ += reach + kParkedGap;
  o.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(x, kParkedDepth, 0)));
  if (proxy)
    backend_->world.updateSingleAabb(&o);
  else
    Wait(c);
}

// Brings a parked collider back, to join where it stands at the next step, when it is still a
// static piece of the same size; false when it needs a new object.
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
  Wait(c);
  ApplyIgnores(c);
  return true;
}

void PhysicsWorld::DropParked(Collider& c) {
  if (c.parkedIn_ != this) return;
  ForgetParked(c);
  StopWaiting(c);
  RemoveStatic(*c.object_);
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
