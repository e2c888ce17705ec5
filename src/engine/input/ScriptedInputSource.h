#pragma once
// Input for tests, headless runs and the autoplay bot: a script played frame by frame, and a
// virtual finger that code presses, moves and releases. Everything asked between two frames
// shows on the next frame (one transition per finger and frame, see InputEventQueue).
//
// With mirrorMouse on (the default) the first finger down also drives the primary mouse button,
// as a phone reports its touches to mouse readers, so both touch and mouse readers follow it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/input/InputEventQueue.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputState.h"

namespace engine {

class ScriptedInputSource : public InputSource {
 public:
  ScriptedInputSource() = default;
  explicit ScriptedInputSource(InputScript script) { Load(std::move(script)); }

  // Replaces the running script; its frame 0 is the next frame polled. Fingers that are down
  // stay down.
  void Load(InputScript script);
  // False (error logged) when the file is missing or malformed; the running script stays.
  bool LoadFile(const std::filesystem::path& path);
  // Every action of the script has been handed on.
  bool Finished() const;

  // The virtual finger.
  void PressAt(Vec2 position, int finger = 0);
  void MoveTo(Vec2 position, int finger = 0);
  void Release(int finger = 0);
  void Cancel(int finger = 0);
  bool IsPressed(int finger = 0) const;
  // Where the finger is (or was last).
  Vec2 FingerPosition(int finger = 0) const;

  // The mouse alone (no finger).
  void MousePressAt(Vec2 position);
  void MouseMoveTo(Vec2 position);
  void MouseRelease();

  // Keyboard text, shown on the next frame.
  void TypeText(std::string_view text) { text_.typed += text; }
  void Compose(std::string_view text) {
    text_.composition.assign(text);
    text_.compositionChanged = true;
  }
  void PressBackspace() { ++text_.backspaces; }
  void PressEnter() { text_.submit = true; }

  void SetDesktop(bool desktop) { desktop_ = desktop; }
  bool Desktop() const { return desktop_; }
  void SetDpi(float dpi) { dpi_ = dpi; }
  // Unset: the engine's screen size.
  void SetScreenSize(std::optional<Vec2> size) { screenSize_ = size; }
  void SetMirrorMouse(bool mirror) { mirrorMouse_ = mirror; }

  void Poll(InputState& state, const Time& time) override;

 private:
  using Action = InputScriptAction;
  // One step of an action, due on a script frame.
  struct Step {
    int64_t frame;
    Action::Type type;  // Press, Move, Release or Cancel
    Action::Device device;
    int finger;
    std::optional<Vec2> position;
  };
  struct Finger {
    int id;
    bool down;
    Vec2 position;
  };

  void Fire(const Action& action, int64_t frame);
  void Schedule(const Step& step);
  void Send(const Step& step);
  Finger& FingerState(int id);
  const Finger* FindFinger(int id) const;

  InputEventQueue queue_;
  TextInputState text_;
  InputScript script_;
  std::vector<bool> fired_;
  std::vector<Step> steps_;  // by frame, then in the order they were scheduled
  std::vector<Finger> fingers_;
  bool clockStarted_ = false;
  int64_t startFrame_ = 0;
  double startTime_ = 0;
  int mouseFinger_ = -1;  // finger the mouse mirrors, -1 when none
  bool mouseDown_ = false;
  Vec2 mousePosition_{0, 0};
  bool desktop_ = false;
  bool mirrorMouse_ = true;
  float dpi_ = 160;
  std::optional<Vec2> screenSize_;
};

}  // namespace engine
