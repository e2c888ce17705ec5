#pragma once
// What the input devices say for one frame. Sources rewrite it at the start of every frame.
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/input/Touch.h"

namespace engine {

struct MouseState {
  // Pixels from the bottom-left corner; kept while no button is held.
  Vec2 position{0, 0};
  bool primaryHeld = false;      // down now (true on the press frame, false on the release frame)
  bool primaryPressed = false;   // went down this frame
  bool primaryReleased = false;  // went up this frame
};

// Keyboard text for the UI's input fields, for one frame.
struct TextInputState {
  // Text committed this frame (UTF-8).
  std::string typed;
  // The IME's text being composed; kept from frame to frame until the IME changes it.
  std::string composition;
  bool compositionChanged = false;
  int backspaces = 0;
  bool submit = false;

  // Empties the frame's part; the strings keep their storage.
  void BeginFrame() {
    typed.clear();
    compositionChanged = false;
    backspaces = 0;
    submit = false;
  }
  void Append(const TextInputState& pending) {
    typed += pending.typed;
    if (pending.compositionChanged) {
      composition = pending.composition;
      compositionChanged = true;
    }
    backspaces += pending.backspaces;
    submit = submit || pending.submit;
  }
};

struct InputState {
  // Fingers in the order they went down. An ended or cancelled finger is listed for the frame it
  // ended in and gone the frame after.
  std::vector<Touch> touches;
  MouseState mouse;
  // Dots per inch of the screen; 0 when the platform cannot tell.
  float dpi = 0;
  Vec2 screenSize{0, 0};
  // A desktop build: the mouse stands for the finger.
  bool desktop = false;
  TextInputState text;
};

}  // namespace engine
