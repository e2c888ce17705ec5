// After each step: the touching pairs, compared with the previous step's, become trigger enter,
// stay and exit calls and collision enters, delivered once the step is over.
#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// Solid contacts closer than this count as touching; resting contacts hover around zero.
constexpr float kTouchSlop = 0.01f;

// Delivers one callback to every running component of `object`.
template <typename Fn>
void ForEachReceiver(SceneObject& object, Fn&& fn) {
  const auto& comps = object.Components();
  // Walked by index with the size read again each round, since a callback may add components and
  // so invalidate iterators.
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (c->IsDestroyRequested() || !c->IsActiveAndEnabled()) continue;
    fn(*c);
  }
}

// A destroy request can sit on the collider or on its object, so both are asked.
bool Running(const Collider* c) {
  return c && !c->IsDestroyRequested() && !c->Owner().IsDestroyRequested() &&
         c->IsActiveAndEnabled();
}
}  // namespace

// Reads the dispatcher's manifolds into two lists of pairs, sorts them and removes duplicates,
// then compares them with the last step's lists to fill calls_. Nothing is called from here;
// Deliver does that afterwards.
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
    // Triggers need real contact, solids only near contact: a point 0.005 apart counts for two
    // solids but not for a trigger.
    const float limit = trigger ? 0.0f : kTouchSlop;
    const int points = manifold->getNumContacts();
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& pt = manifold->getContactPoint(p);
      if (pt.getDistance() > limit) continue;
      // Resolved for each point, because one manifold of a compound body can hold points on
      // several of its pieces, each a collider of its own.
      Collider* ca = ResolveCollider(a, pt.m_index0);
      Collider* cb = ResolveCollider(b, pt.m_index1);
      if (!ca || !cb || ca == cb) continue;
      // Pieces of one body do not meet each other.
      if (ca->body_ && ca->body_ == cb->body_) break;
      if (trigger) {
        // Each trigger side gets an entry with itself as self, so two triggers that meet are both
        // told.
        if (ca->isTrigger_) triggerPairs_.push_back({ca->InstanceId(), cb->InstanceId(), ca, cb});
        if (cb->isTrigger_) triggerPairs_.push_back({cb->InstanceId(), ca->InstanceId(), cb, ca});
        break;  // one point is enough for a standalone trigger pair
      }
      // The lower id goes first, so that the same two colliders give one key whichever way round
      // the manifold holds them.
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
  // Duplicates must be neighbours for std::unique to drop them, and the comparison below needs
  // both steps' lists in this same order.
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
  // Walks both sorted lists side by side. With (1,5) and (2,3) before and (1,5) and (2,4) now,
  // (1,5) is in both and stays, (2,3) sorts before (2,4) and exits, then (2,4) is left over and
  // enters.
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
  // Ends with the current list, as solid pairs that have parted produce no call; pairs found in
  // both lists are passed over, so only new ones are reported.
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
  // This step's lists become the next step's baseline. Swapping also keeps both buffers' memory
  // for reuse, since the next collection starts by clearing them.
  previousTriggerPairs_.swap(triggerPairs_);
  previousSolidPairs_.swap(solidPairs_);
}

void PhysicsWorld::Deliver() {
  // Callbacks may disable, move or destroy anything; each call re-checks both sides.
  for (size_t k = 0; k < calls_.size(); ++k) {
    // Taken as a copy, so that the call stays usable even if calls_ changes during a callback.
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
        // Only the receiver has to be running: a trigger still hears the exit of a collider that
        // was disabled inside it.
        if (!Running(self)) break;
        ForEachReceiver(self->Owner(), [&](Component& r) { r.OnTriggerExit(*other); });
        break;
      case PendingCall::Collision: {
        if (!Running(self) || !Running(other)) break;
        auto notify = [](Collider& me, Collider& them) {
          ForEachReceiver(me.Owner(), [&](Component& r) { r.OnCollisionEnter(them); });
          Rigidbody* rb = me.AttachedRigidbody();
          // A collider on a child object also reports to its body's object. When both are the same
          // object, a second round would deliver the call twice.
          if (rb && &rb->Owner() != &me.Owner())
            ForEachReceiver(rb->Owner(), [&](Component& r) { r.OnCollisionEnter(them); });
        };
        notify(*self, *other);
        // Asked again because the first side's callbacks may have disabled either collider or
        // requested its destruction.
        if (Running(self) && Running(other)) notify(*other, *self);
        break;
      }
    }
  }
  calls_.clear();
}

}  // namespace engine
