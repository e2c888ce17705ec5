#pragma once
// Input from SDL events: fingers, the left mouse button and, on a desktop, the arrow keys and
// WASD, which hold a virtual mouse drag from the middle of the screen in their direction (a
// full-length drag, so the top runs at full speed). Events are handed in with HandleEvent
// (GameWindow::SdlEvents, or a test building SDL_Event values); nothing here opens a window.
#include <cstdint>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/input/InputEventQueue.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputState.h"

union SDL_Event;

namespace engine {

class SdlInputSource : public InputSource {
 public:
  SdlInputSource();

  void HandleEvent(const SDL_Event& event);
  void Poll(InputState& state, const Time& time) override;

  // Drawable size in pixels; 0 means the engine's screen size.
  void SetScreenSize(Vec2 pixels) { screenSize_ = pixels; }
  // Window size in the units of mouse events (smaller than the drawable on high-DPI screens).
  // Unset, it is read from the event's window when SDL video runs, else taken as the drawable.
  void SetWindowSize(Vec2 size) {
    windowSize_ = size;
    windowSizeSet_ = true;
  }
  void SetDpi(float dpi) { dpi_ = dpi; }
  void SetDesktop(bool desktop) { desktop_ = desktop; }
  bool Desktop() const { return desktop_; }
  // While an input field takes the keyboard: SDL text input is on (the phone's keyboard shows,
  // the IME composes) and the steering keys type instead of steering. Off, SDL sends no text.
  void SetTextInputActive(bool active);
  bool TextInputActive() const { return textInputActive_; }
  // Where a device may have both (a browser): the first finger down while nothing is held makes
  // it a phone, the first mouse button or key a desktop.
  void SetFollowDevice(bool follow) { followDevice_ = follow; }
  // Length of the key drag in pixels; 0 means 40% of the screen's shorter side.
  void SetKeyDragLength(float pixels) { keyDragLength_ = pixels; }

  // True on anything but a phone or tablet platform.
  static bool IsDesktopPlatform();
  // Dots per inch of the first display; 0 when SDL video is not running or cannot tell.
  static float QueryDisplayDpi();

 private:
  enum Direction : uint8_t { kUp = 1, kDown = 2, kLeft = 4, kRight = 8 };

  Vec2 ScreenSize() const;
  Vec2 MousePixels(uint32_t windowId, int x, int y);
  Vec2 FingerPixels(float x, float y) const;
  int FingerSlot(int64_t touchId, int64_t sdlFinger, bool create);
  void ReleaseFinger(int slot);
  void OnKey(int scancode, bool down);
  void UpdateKeyDrag();
  void CancelEverything();
  void Follow(bool desktop);

  struct FingerSlotEntry {
    int64_t touchId;
    int64_t sdlFinger;
    bool used;
  };

  InputEventQueue queue_;
  TextInputState text_;
  std::vector<FingerSlotEntry> fingers_;  // index is the finger id games see
  Vec2 screenSize_{0, 0};
  Vec2 windowSize_{0, 0};
  bool windowSizeSet_ = false;
  float dpi_ = 0;
  bool desktop_ = true;
  bool followDevice_ = false;
  float keyDragLength_ = 0;
  bool textInputActive_ = false;
  uint8_t keysHeld_ = 0;
  bool keyDragActive_ = false;
  bool mouseHeld_ = false;    // the real left button
  Vec2 mousePosition_{0, 0};  // the real pointer, in drawable pixels
  // Where the key drag holds the virtual pointer; the real mouse moving meanwhile must not
  // move its release.
  Vec2 keyDragPosition_{0, 0};
};

}  // namespace engine
