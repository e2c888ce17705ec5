/*
 * Plays a script and direct calls from code as if they were device input. Poll fires each action
 * that is due, which schedules steps in a list ordered by frame or adds to the pending text; steps
 * due by then go through Send into the event queue, and the queue fills the frame's state. The
 * press, move and release calls skip the list and reach Send at once. Only Send updates the finger
 * and mouse records, so a step without a position uses the last one sent.
 */
#include "engine/input/ScriptedInputSource.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {
// Frame times add up in float; a time that lands a hair short of its frame still fires there.
constexpr double kTimeTolerance = 1e-4;
}  // namespace

// Settings the script leaves out keep their current values. They are read before the move, which
// may empty `script`. Steps still waiting from the old script are dropped, so a finger whose
// release was among them stays down until something else lifts it.
void ScriptedInputSource::Load(InputScript script) {
  if (script.desktop) desktop_ = *script.desktop;
  if (script.dpi) dpi_ = *script.dpi;
  if (script.screenSize) screenSize_ = script.screenSize;
  if (script.mirrorMouse) mirrorMouse_ = *script.mirrorMouse;
  script_ = std::move(script);
  fired_.assign(script_.actions.size(), false);
  steps_.clear();
  clockStarted_ = false;
}

bool ScriptedInputSource::LoadFile(const std::filesystem::path& path) {
  std::optional<InputScript> script = InputScript::LoadFile(path);
  if (!script) return false;
  Load(std::move(*script));
  return true;
}

// True as well when no script was loaded. A tap whose release is still waiting in steps_ counts as
// unfinished.
bool ScriptedInputSource::Finished() const {
  return steps_.empty() && std::all_of(fired_.begin(), fired_.end(), [](bool f) { return f; });
}

ScriptedInputSource::Finger& ScriptedInputSource::FingerState(int id) {
  for (Finger& f : fingers_)
    if (f.id == id) return f;
  // A finger seen for the first time starts up, at the origin. Growing the vector can move its
  // elements, so don't keep the returned reference past a call that may add a finger.
  fingers_.push_back({id, false, Vec2{0, 0}});
  return fingers_.back();
}

const ScriptedInputSource::Finger* ScriptedInputSource::FindFinger(int id) const {
  for (const Finger& f : fingers_)
    if (f.id == id) return &f;
  return nullptr;
}

bool ScriptedInputSource::IsPressed(int finger) const {
  const Finger* f = FindFinger(finger);
  return f && f->down;
}

Vec2 ScriptedInputSource::FingerPosition(int finger) const {
  const Finger* f = FindFinger(finger);
  return f ? f->position : Vec2{0, 0};
}

void ScriptedInputSource::PressAt(Vec2 position, int finger) {
  Send({0, Action::Type::Press, Action::Device::Touch, finger, position});
}
void ScriptedInputSource::MoveTo(Vec2 position, int finger) {
  Send({0, Action::Type::Move, Action::Device::Touch, finger, position});
}
void ScriptedInputSource::Release(int finger) {
  Send({0, Action::Type::Release, Action::Device::Touch, finger, std::nullopt});
}
void ScriptedInputSource::Cancel(int finger) {
  Send({0, Action::Type::Cancel, Action::Device::Touch, finger, std::nullopt});
}
void ScriptedInputSource::MousePressAt(Vec2 position) {
  Send({0, Action::Type::Press, Action::Device::Mouse, 0, position});
}
void ScriptedInputSource::MouseMoveTo(Vec2 position) {
  Send({0, Action::Type::Move, Action::Device::Mouse, 0, position});
}
void ScriptedInputSource::MouseRelease() {
  Send({0, Action::Type::Release, Action::Device::Mouse, 0, std::nullopt});
}

void ScriptedInputSource::Send(const Step& step) {
  using T = Action::Type;
  if (step.device == Action::Device::Mouse) {
    const Vec2 p = step.position.value_or(mousePosition_);
    mousePosition_ = p;
    if (step.type == T::Press) {
      queue_.MouseDown(p);
      mouseDown_ = true;
    } else if (step.type == T::Move) {
      queue_.MouseMove(p);
    } else if (mouseDown_) {
      // A release without a press queues nothing.
      queue_.MouseUp(p);
      mouseDown_ = false;
    }
    return;
  }

  Finger& f = FingerState(step.finger);
  const Vec2 p = step.position.value_or(f.position);
  // Worked out before the switch, because a release clears mouseFinger_. With finger 0 mirrored,
  // finger 1 sends touches only; once finger 0 lifts, finger 1 must press again to get the mouse,
  // as a move cannot claim it.
  const bool mirrored =
      mirrorMouse_ &&
      (mouseFinger_ == step.finger || (mouseFinger_ < 0 && step.type == T::Press && !mouseDown_));
  switch (step.type) {
    case T::Press:
      queue_.FingerDown(step.finger, p);
      f.down = true;
      if (mirrored) {
        mouseFinger_ = step.finger;
        queue_.MouseDown(p);
        mouseDown_ = true;
      }
      break;
    case T::Move:
      queue_.FingerMove(step.finger, p);
      if (mirrored && mouseFinger_ == step.finger) queue_.MouseMove(p);
      break;
    case T::Release:
    case T::Cancel:
      if (step.type == T::Release)
        queue_.FingerUp(step.finger, p);
      else
        queue_.FingerCancel(step.finger);
      f.down = false;
      if (mirrored && mouseFinger_ == step.finger) {
        queue_.MouseUp(p);
        mouseFinger_ = -1;
        mouseDown_ = false;
      }
      break;
    default:
      break;
  }
  f.position = p;
  if (mirrored && mouseFinger_ == step.finger) mousePosition_ = p;
}

void ScriptedInputSource::Schedule(const Step& step) {
  // Keeps steps ordered by frame; equal frames keep the order they came in.
  auto it = std::upper_bound(steps_.begin(), steps_.end(), step.frame,
                             [](int64_t frame, const Step& s) { return frame < s.frame; });
  steps_.insert(it, step);
}

// Steps count from the frame the action fires on, not the one it was written for. Text and keys
// make no step: they join the pending text, which the same Poll hands on.
void ScriptedInputSource::Fire(const Action& a, int64_t frame) {
  using T = Action::Type;
  const auto step = [&](int64_t at, T type, std::optional<Vec2> position) {
    Schedule({at, type, a.device, a.finger, position});
  };
  switch (a.type) {
    case T::Press:
    case T::Release:
    case T::Cancel:
      step(frame, a.type, a.at);
      break;
    case T::Move: {
      if (a.frames <= 0) {
        step(frame, T::Move, a.at);
        break;
      }
      const Finger* f = FindFinger(a.finger);
      // A finger with no record starts at the target, so all its steps land there.
      const Vec2 from = a.device == Action::Device::Mouse ? mousePosition_
                        : f                               ? f->position
                                                          : *a.at;
      // A move from x 0 to 100 over 4 frames, fired on frame 10, gives 25, 50, 75 and 100 on
      // frames 11 to 14.
      for (int i = 1; i <= a.frames; ++i)
        step(frame + i, T::Move, from + (*a.at - from) * (static_cast<float>(i) / a.frames));
      break;
    }
    case T::Tap:
      step(frame, T::Press, a.at);
      step(frame + a.frames, T::Release, a.at);
      break;
    case T::Text:
      TypeText(a.text);
      break;
    case T::Key:
      if (a.key == Action::Key::Backspace)
        PressBackspace();
      else
        PressEnter();
      break;
    case T::Drag: {
      step(frame, T::Press, a.from);
      // At least one move goes out, even for zero frames. With 3 frames, fired on frame 10: press
      // on 10, moves on 11 to 13, release on 14.
      const int n = std::max(a.frames, 1);
      for (int i = 1; i <= n; ++i)
        step(frame + i, T::Move, a.from + (a.to - a.from) * (static_cast<float>(i) / n));
      if (!a.hold) step(frame + n + 1, T::Release, a.to);
      break;
    }
  }
}

void ScriptedInputSource::Poll(InputState& state, const Time& time) {
  // The clock starts at the first poll after a load, so time spent before it does not count.
  if (!clockStarted_) {
    clockStarted_ = true;
    startFrame_ = time.FrameCount();
    startTime_ = time.UnscaledTime();
  }
  const int64_t frame = time.FrameCount() - startFrame_;
  const double elapsed = time.UnscaledTime() - startTime_;
  for (size_t i = 0; i < script_.actions.size(); ++i) {
    if (fired_[i]) continue;
    const Action& a = script_.actions[i];
    // A frame number wins over a time; an action without a frame must have a time. Comparing with
    // <= lets an action fire late if its exact frame was never polled.
    const bool due = a.frame ? *a.frame <= frame : *a.time <= elapsed + kTimeTolerance;
    if (!due) continue;
    fired_[i] = true;
    Fire(a, frame);
  }
  size_t taken = 0;
  while (taken < steps_.size() && steps_[taken].frame <= frame) Send(steps_[taken++]);
  steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(taken));

  // Comes after the steps are sent, so that they can show in this same frame.
  queue_.Advance(state);
  state.text.BeginFrame();
  state.text.Append(text_);
  text_.BeginFrame();
  state.desktop = desktop_;
  state.dpi = dpi_;
  state.screenSize = screenSize_.value_or(
      Vec2{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
}

}  // namespace engine
