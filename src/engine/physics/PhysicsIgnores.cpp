// Pairs of colliders told to ignore each other, applied to whatever collision objects they have
// now and taken off again when those go.
#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Keeps one entry per pair, whichever way round it is given, so repeated calls change nothing. An
// entry whose colliders have no collision objects yet is kept and applied later by ApplyIgnores.
void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  auto it = std::find_if(ignores_.begin(), ignores_.end(), [&](const IgnoreEntry& e) {
    return (e.a.Get() == &a && e.b.Get() == &b) || (e.a.Get() == &b && e.b.Get() == &a);
  });
  if (ignore) {
    if (it != ignores_.end()) return;
    ignores_.push_back({&a, &b, nullptr, nullptr});
    // These counts let ApplyIgnores and UnapplyIgnores return at once for colliders without
    // entries, so they must match the list.
    ++a.ignoreEntries_;
    ++b.ignoreEntries_;
    SetIgnoreApplied(ignores_.back(), true);
  } else if (it != ignores_.end()) {
    // Has to come before the erase, as the entry holds the objects the flags were set on.
    SetIgnoreApplied(*it, false);
    --a.ignoreEntries_;
    --b.ignoreEntries_;
    ignores_.erase(it);
  }
}

// Tells whether the pair was asked to be ignored, even while the entry is not applied to any
// objects.
bool PhysicsWorld::IsCollisionIgnored(const Collider& a, const Collider& b) const {
  return std::any_of(ignores_.begin(), ignores_.end(), [&](const IgnoreEntry& e) {
    return (e.a.Get() == &a && e.b.Get() == &b) || (e.a.Get() == &b && e.b.Get() == &a);
  });
}

// Sets or clears the library's flags for one entry. The objects used are remembered in appliedA
// and appliedB, so that clearing reaches the same two; both null means not applied, and repeating
// either direction does nothing.
void PhysicsWorld::SetIgnoreApplied(IgnoreEntry& e, bool applied) {
  auto objectOf = [](Collider* c) -> btCollisionObject* {
    if (!c || !c->physics_ || !c->shape_) return nullptr;
    if (c->object_) return c->object_.get();
    // A solid piece of a body has no object of its own, so the body's object stands for it.
    return c->body_ ? c->body_->body_.get() : nullptr;
  };
  // Different entries can come down to the same two objects. If two pieces of one body both ignore
  // a wall, ending the first entry must leave the flags on for the second.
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
    // Leaves the entry unapplied when an object is absent or both colliders are pieces of one
    // body.
    if (!a || !b || a == b) return;
    if (!sharedBy(e, a, b)) {
      a->setIgnoreCollisionCheck(b, true);
      b->setIgnoreCollisionCheck(a, true);
      // A body asleep against the other object would otherwise stay in place with its support
      // gone.
      WakeTouching(a);
      WakeTouching(b);
      // Drop contacts the pair already has, or they would linger. A piece still waiting to join
      // has none.
      btBroadphasePair* pair = nullptr;
      if (a->getBroadphaseHandle() && b->getBroadphaseHandle())
        pair = backend_->broadphase.getOverlappingPairCache()->findPair(a->getBroadphaseHandle(),
                                                                        b->getBroadphaseHandle());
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
  if (c.ignoreEntries_ == 0) return;
  for (IgnoreEntry& e : ignores_)
    if (e.a.Get() == &c || e.b.Get() == &c) SetIgnoreApplied(e, true);
}

// Must run before the collider's object is freed, because entries hold plain pointers to it. The
// entries themselves stay, ready to be applied to a later object.
void PhysicsWorld::UnapplyIgnores(Collider& c) {
  if (c.ignoreEntries_ == 0) return;
  for (IgnoreEntry& e : ignores_)
    if (e.appliedA && (e.a.Get() == &c || e.b.Get() == &c)) SetIgnoreApplied(e, false);
}

}  // namespace engine
