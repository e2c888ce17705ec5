#pragma once
// Resumable routines on C++20 coroutines, stepped by the world once per frame after Update.
//
//   Routine Blink(Light& l) {
//     while (true) { l.Toggle(); co_await WaitSeconds(0.5f); }
//   }
//   StartRoutine(Blink(light));
//
// A routine runs synchronously until its first wait. Awaiting another Routine runs the child in
// place and resumes the parent when the child finishes. Every wait resumes on a later frame.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

using RoutineId = uint64_t;

struct NextFrame {};
// Scaled game time; stops while the time scale is 0.
struct WaitSeconds {
  float seconds;
};
// Unscaled real time.
struct WaitRealSeconds {
  float seconds;
};
struct WaitUntil {
  std::function<bool()> condition;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class WaitKind { None, NextFrame, Seconds, RealSeconds, Until, Child };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  // Runs until the next wait (the first call starts it).
  void Resume() {
    if (handle_ && !handle_.done()) handle_.resume();
  }
  // Advances by one frame: resumes the routine (or its awaited child) if its wait is over.
  // Returns true while it still has work left.
  bool Step(int64_t frame, double gameTime, double realTime);

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  static bool StepHandle(Handle h, int64_t frame, double gameTime, double realTime);
  Handle handle_;
};

struct Routine::promise_type {
  WaitKind wait = WaitKind::None;
  double until = 0;
  int64_t suspendFrame = 0;
  std::function<bool()> condition;
  Handle child;

  Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception();

  std::suspend_always Suspend(WaitKind kind, double untilTime);
  std::suspend_always await_transform(NextFrame);
  std::suspend_always await_transform(WaitSeconds w);
  std::suspend_always await_transform(WaitRealSeconds w);
  std::suspend_always await_transform(WaitUntil w);
  struct ChildAwaiter {
    Routine child;
    promise_type* parent;
    bool await_ready();
    void await_suspend(std::coroutine_handle<>) {}
    void await_resume() {}
  };
  ChildAwaiter await_transform(Routine&& awaited) { return ChildAwaiter{std::move(awaited), this}; }
};

}  // namespace engine
