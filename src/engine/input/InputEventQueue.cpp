/*
 * Queues pointer events as they arrive and folds them into an InputState once per frame. The entry
 * points only append to pending_. Advance first clears last frame's transitions from the state,
 * then feeds the queue front to back through Apply until one event is refused, and erases what was
 * taken. Apply judges each event by the phases and flags already in the state, so every call to
 * Advance needs the same InputState, carried over from the frame before.
 */
#include "engine/input/InputEventQueue.h"

#include <algorithm>

namespace engine {
namespace {
Touch* FindTouch(InputState& state, int fingerId) {
  for (Touch& t : state.touches)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}
bool EndedThisFrame(const Touch& t) {
  return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
}
// Adds to the delta instead of setting it, so moves within one frame sum up: from (0, 0) to (3, 0)
// and then (5, 0) gives a delta of (5, 0). An unchanged position leaves the phase alone.
void MoveTouch(Touch& t, Vec2 position) {
  if (position == t.position) return;
  t.deltaPosition += position - t.position;
  t.position = position;
  t.phase = TouchPhase::Moved;
}
}  // namespace

void InputEventQueue::FingerDown(int fingerId, Vec2 position) {
  pending_.push_back({Kind::FingerDown, fingerId, position, true});
}
void InputEventQueue::FingerMove(int fingerId, Vec2 position) {
  pending_.push_back({Kind::FingerMove, fingerId, position, true});
}
void InputEventQueue::FingerUp(int fingerId, std::optional<Vec2> position) {
  // The (0, 0) is only a filler; hasPosition tells Apply to ignore it.
  pending_.push_back(
      {Kind::FingerUp, fingerId, position.value_or(Vec2{0, 0}), position.has_value()});
}
void InputEventQueue::FingerCancel(int fingerId) {
  pending_.push_back({Kind::FingerCancel, fingerId, Vec2{0, 0}, false});
}
void InputEventQueue::MouseMove(Vec2 position) {
  pending_.push_back({Kind::MouseMove, 0, position, true});
}
void InputEventQueue::MouseDown(Vec2 position) {
  pending_.push_back({Kind::MouseDown, 0, position, true});
}
void InputEventQueue::MouseUp(Vec2 position) {
  pending_.push_back({Kind::MouseUp, 0, position, true});
}

bool InputEventQueue::Apply(const Pending& e, InputState& state) {
  MouseState& mouse = state.mouse;
  switch (e.kind) {
    case Kind::FingerDown: {
      Touch* t = FindTouch(state, e.fingerId);
      if (!t) {
        state.touches.push_back({e.fingerId, TouchPhase::Began, e.position, Vec2{0, 0}});
        return true;
      }
      // An ended touch stays in the list until the next Advance erases it, and only then can the
      // same finger id begin again as a new entry.
      if (t->phase == TouchPhase::Began || EndedThisFrame(*t)) return false;
      // A second press without a release in between: the release was lost; keep the finger.
      MoveTouch(*t, e.position);
      return true;
    }
    case Kind::FingerMove: {
      Touch* t = FindTouch(state, e.fingerId);
      // With no live finger to act on, the event is consumed. Returning false would keep it at the
      // head of the queue and block everything behind it.
      if (!t || EndedThisFrame(*t)) return true;
      if (t->phase == TouchPhase::Began) return false;
      MoveTouch(*t, e.position);
      return true;
    }
    case Kind::FingerUp:
    case Kind::FingerCancel: {
      Touch* t = FindTouch(state, e.fingerId);
      if (!t || EndedThisFrame(*t)) return true;
      if (t->phase == TouchPhase::Began) return false;
      // The move goes first because it sets the phase to Moved, which the next line must
      // overwrite.
      if (e.hasPosition) MoveTouch(*t, e.position);
      t->phase = e.kind == Kind::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
      return true;
    }
    case Kind::MouseMove:
      if (mouse.primaryPressed) return false;
      mouse.position = e.position;
      return true;
    case Kind::MouseDown:
      if (mouse.primaryPressed || mouse.primaryReleased) return false;
      if (mouse.primaryHeld) return true;
      mouse.primaryHeld = mouse.primaryPressed = true;
      mouse.position = e.position;
      return true;
    case Kind::MouseUp:
      if (mouse.primaryPressed) return false;
      if (!mouse.primaryHeld) return true;
      mouse.primaryHeld = false;
      mouse.primaryReleased = true;
      mouse.position = e.position;
      return true;
  }
  return true;
}

void InputEventQueue::Advance(InputState& state) {
  // Erasing comes before the loop below, which would turn an ended touch into a stationary one
  // that never leaves.
  std::erase_if(state.touches, [](const Touch& t) { return EndedThisFrame(t); });
  for (Touch& t : state.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2{0, 0};
  }
  state.mouse.primaryPressed = state.mouse.primaryReleased = false;

  // Down, move and up of one finger queued together take two frames: the first takes the down and
  // stops at the move, the second takes the move and the up.
  size_t applied = 0;
  while (applied < pending_.size() && Apply(pending_[applied], state)) ++applied;
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(applied));
}

}  // namespace engine
