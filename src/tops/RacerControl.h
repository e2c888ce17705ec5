#pragma once
// What a racer is asked to do in its coming physics steps. Its controller writes it once a frame
// (the player's from the touch drag, the computer's from its state machine); the racing top reads
// it in FixedUpdate and drives the body by it.
#include "engine/core/MathTypes.h"

namespace SpinningTop {

struct RacerControl {
  // The player's steering drag in screen pixels, and the dots per inch it was measured at.
  engine::Vec2 steer{0};
  float dpi = 0;
  // Drive the body toward `move` (a wanted velocity) and cap its speed at `maxMoveSpeed`;
  // without `drive` the body is left to the physics.
  bool drive = false;
  engine::Vec3 move{0};
  float maxMoveSpeed = 0;
};

}  // namespace SpinningTop
