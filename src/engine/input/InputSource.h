#pragma once
// Where the input service gets a frame's input from: a script, a bot or the SDL event queue.
namespace engine {

struct InputState;
class Time;

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Turns `state` into this frame's state. `time` has already advanced to this frame.
  virtual void Poll(InputState& state, const Time& time) = 0;
};

}  // namespace engine
