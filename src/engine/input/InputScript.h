#pragma once
// A timeline of finger and mouse actions, read from a JSON file (`--input-script FILE`) or built
// in code. ScriptedInputSource plays it. The file format (docs/INPUT_SCRIPT.md has examples):
//
//   {
//     "desktop": false,        optional; true: the mouse stands for the finger
//     "dpi": 160,              optional; screen dots per inch
//     "screen": [540, 960],    optional; screen size in pixels (default: the engine's screen)
//     "mirrorMouse": true,     optional; the first finger down also drives the primary button
//     "actions": [ ... ]       in any order; actions due on the same frame run in file order
//   }
//
// Every action has exactly one of "frame" (integer >= 0) or "time" (seconds >= 0), counted from
// the first frame played after the script was loaded (frame 0, time 0), and an "action":
//   "press"   "at": [x, y]                     a finger (or the mouse button) goes down
//   "move"    "at": [x, y], "frames": n        moves there; over n frames when n > 0 (default 0)
//   "release" "at": [x, y] optional            goes up (where it is, or at "at")
//   "cancel"                                   the platform cancels the finger (touch only)
//   "tap"     "at": [x, y], "frames": n        press, release n frames later (default 1)
//   "drag"    "from", "to", "frames": n,       press at from, glide to `to` reaching it n frames
//             "hold": false                    later (default 30), release the frame after
//                                              unless "hold" is true
//   "text"    "text": "12"                     keyboard text for the selected input field
//   "key"     "key": "backspace" or "enter"    a key the input field reads
// Optional on every action: "finger" (integer >= 0, default 0) and "device": "touch" (default)
// or "mouse". Positions are pixels from the bottom-left corner of the screen. Unknown keys are
// ignored; anything malformed rejects the whole script with an error naming the place of the
// first fault as a JSON pointer ("/actions/3/at") and how many more there are.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

struct InputScriptAction {
  enum class Type { Press, Move, Release, Cancel, Tap, Drag, Text, Key };
  enum class Key { Backspace, Enter };
  enum class Device { Touch, Mouse };

  Type type = Type::Press;
  Device device = Device::Touch;
  int finger = 0;
  // Exactly one is set.
  std::optional<int64_t> frame;
  std::optional<double> time;
  std::optional<Vec2> at;
  Vec2 from{0, 0};
  Vec2 to{0, 0};
  int frames = 0;
  bool hold = false;
  std::string text;  // Text: what is typed
  Key key = Key::Enter;
};

struct InputScript {
  std::optional<bool> desktop;
  std::optional<float> dpi;
  std::optional<Vec2> screenSize;
  std::optional<bool> mirrorMouse;
  std::vector<InputScriptAction> actions;

  // Null, with an error "Input script <name>: <fault>" logged, when the text is malformed.
  static std::optional<InputScript> Parse(std::string_view text, std::string_view name);
  static std::optional<InputScript> LoadFile(const std::filesystem::path& path);
};

}  // namespace engine
