#pragma once
// One finger on the screen as the platform reports it for a frame.
#include "engine/core/MathTypes.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  // Pixels, x to the right and y up from the bottom-left corner of the screen.
  Vec2 position{0, 0};
  // Movement since the previous frame, in pixels.
  Vec2 deltaPosition{0, 0};
};

}  // namespace engine
