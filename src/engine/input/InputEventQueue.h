#pragma once
// Raw pointer events (from SDL, a script or a bot) folded into one frame's InputState.
//
// A frame shows at most one transition per finger and per mouse button: a press and a release
// that arrive between the same two frames are shown on two frames, and a move that arrives right
// after a press waits for the next frame, so that the press frame reports where the pointer went
// down. When an event has to wait, every later event waits with it to keep the order.
#include <optional>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/input/InputState.h"

namespace engine {

class InputEventQueue {
 public:
  void FingerDown(int fingerId, Vec2 position);
  void FingerMove(int fingerId, Vec2 position);
  void FingerUp(int fingerId, std::optional<Vec2> position = std::nullopt);
  void FingerCancel(int fingerId);
  void MouseMove(Vec2 position);
  void MouseDown(Vec2 position);
  void MouseUp(Vec2 position);

  // Starts a new frame in `state`: drops fingers that ended last frame, marks the rest
  // stationary, clears the mouse's frame flags, then applies what has arrived.
  void Advance(InputState& state);

  bool Empty() const { return pending_.empty(); }
  void Clear() { pending_.clear(); }

 private:
  enum class Kind { FingerDown, FingerMove, FingerUp, FingerCancel, MouseMove, MouseDown, MouseUp };
  struct Pending {
    Kind kind;
    int fingerId;
    Vec2 position;
    bool hasPosition;
  };
  // False when the event must wait for the next frame.
  static bool Apply(const Pending& e, InputState& state);

  std::vector<Pending> pending_;
};

}  // namespace engine
