/*
 * Records what each suspended coroutine waits for and resumes it once that wait is over. A
 * co_await stores its wait in the promise, and StepHandle later tests it against the frame and
 * times passed in. Deadlines come from the current world's clock, so Step must be given times from
 * that same clock.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {
struct Clock {
  int64_t frame = 0;
  double game = 0;
  double real = 0;
};
Clock Now() {
  World* w = World::Current();
  if (!w) return {};
  return {w->GetTime().FrameCount(), w->GetTime().TimeSinceStart(),
          w->GetTime().RealtimeSinceStartup()};
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
  // Logging and returning lets the coroutine reach its final suspend and count as done, so a
  // waiting parent carries on.
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    log::Error("Routine stopped by an exception: {0}", e.what());
  } catch (...) {
    log::Error("Routine stopped by an unknown exception");
  }
}

// Every wait starts on the frame it was asked in and resumes on a later one.
std::suspend_always Routine::promise_type::Suspend(WaitKind kind, double untilTime) {
  wait = kind;
  suspendFrame = Now().frame;
  until = untilTime;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  return Suspend(WaitKind::NextFrame, 0);
}
std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
  return Suspend(WaitKind::Seconds, Now().game + w.seconds);
}
std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
  return Suspend(WaitKind::RealSeconds, Now().real + w.seconds);
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  condition = std::move(w.condition);
  return Suspend(WaitKind::Until, 0);
}

bool Routine::promise_type::ChildAwaiter::await_ready() {
  // A child that finishes without waiting lets the parent continue without suspending.
  child.Resume();
  if (child.Done()) return true;
  parent->wait = WaitKind::Child;
  // A non-owning handle: the child Routine lives in the awaiter, inside the parent's coroutine
  // frame.
  parent->child = child.handle_;
  return false;
}

bool Routine::StepHandle(Handle h, int64_t frame, double gameTime, double realTime) {
  if (!h || h.done()) return false;
  auto& p = h.promise();
  bool ready = false;
  switch (p.wait) {
    case WaitKind::None:
      ready = true;
      break;
    case WaitKind::NextFrame:
      ready = frame > p.suspendFrame;
      break;
    case WaitKind::Seconds:
      ready = frame > p.suspendFrame && gameTime >= p.until;
      break;
    case WaitKind::RealSeconds:
      ready = frame > p.suspendFrame && realTime >= p.until;
      break;
    case WaitKind::Until:
      // The frame test comes first, so the condition isn't called in the frame that asked. An
      // empty condition counts as met.
      ready = frame > p.suspendFrame && (!p.condition || p.condition());
      break;
    case WaitKind::Child:
      // False means the child has finished, so the parent resumes within the same step.
      ready = !StepHandle(p.child, frame, gameTime, realTime);
      break;
  }
  if (ready) {
    // Cleared before resuming, because the coroutine may store its next wait inside resume(), and
    // clearing afterwards would erase it.
    p.wait = WaitKind::None;
    p.condition = nullptr;
    p.child = {};
    h.resume();
  }
  return !h.done();
}

bool Routine::Step(int64_t frame, double gameTime, double realTime) {
  return StepHandle(handle_, frame, gameTime, realTime);
}

}  // namespace engine
