/*
 * Turns SDL events into the frame's touches, mouse and text. HandleEvent converts positions to
 * pixels from the bottom-left corner and queues finger and mouse events at once, while text
 * gathers in a buffer; Poll then advances the queue and hands both over. The real left button and
 * the key drag share one virtual button: whichever takes it first keeps it until it ends, tracked
 * by mouseHeld_ and keyDragActive_.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Time.h"
#include "engine/render/Screen.h"

namespace engine {

SdlInputSource::SdlInputSource() : desktop_(IsDesktopPlatform()) {}

bool SdlInputSource::IsDesktopPlatform() {
  const char* platform = SDL_GetPlatform();
  return std::strcmp(platform, "Android") != 0 && std::strcmp(platform, "iOS") != 0;
}

float SdlInputSource::QueryDisplayDpi() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return 0;
  float ddpi = 0;
  if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) != 0) return 0;
  return ddpi > 0 ? ddpi : 0;
}

Vec2 SdlInputSource::ScreenSize() const {
  if (screenSize_.x > 0 && screenSize_.y > 0) return screenSize_;
  return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

// Unless a size was set by hand, the window is measured again on each call, so a resize is picked
// up; if the window cannot be found, the last size stays.
Vec2 SdlInputSource::MousePixels(uint32_t windowId, int x, int y) {
  if (!windowSizeSet_ && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
      int w = 0, h = 0;
      SDL_GetWindowSize(window, &w, &h);
      windowSize_ = {static_cast<float>(w), static_cast<float>(h)};
    }
  }
  const Vec2 screen = ScreenSize();
  const Vec2 window = windowSize_.x > 0 && windowSize_.y > 0 ? windowSize_ : screen;
  // A 400x800 window on an 800x1600 drawable scales by 2: the mouse at (100, 0) becomes (200,
  // 1599).
  const float sx = screen.x / window.x, sy = screen.y / window.y;
  // SDL counts rows from the top; the game counts from the bottom.
  return {x * sx, screen.y - 1 - y * sy};
}

// SDL gives touch positions as fractions of the window, from the top: (0.25, 0.25) on 800x1600
// becomes (200, 1200).
Vec2 SdlInputSource::FingerPixels(float x, float y) const {
  const Vec2 screen = ScreenSize();
  return {x * screen.x, (1 - y) * screen.y};
}

// A finger is known by its device and SDL id together. With slots 0 and 1 in use, lifting the
// finger in 0 gives the next new finger 0 again. Without `create` an unknown finger yields -1, and
// its motion or release is dropped.
int SdlInputSource::FingerSlot(int64_t touchId, int64_t sdlFinger, bool create) {
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i].used && fingers_[i].touchId == touchId && fingers_[i].sdlFinger == sdlFinger)
      return static_cast<int>(i);
  if (!create) return -1;
  // Lowest free id, as phones number their touches.
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (!fingers_[i].used) {
      fingers_[i] = {touchId, sdlFinger, true};
      return static_cast<int>(i);
    }
  fingers_.push_back({touchId, sdlFinger, true});
  return static_cast<int>(fingers_.size() - 1);
}

void SdlInputSource::ReleaseFinger(int slot) {
  // The entry is kept, not erased: erasing would shift the ids of fingers still down.
  fingers_[static_cast<size_t>(slot)].used = false;
}

void SdlInputSource::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touches SDL makes up from the mouse would count the mouse twice.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      // Must run before the finger gets its slot, since Follow refuses to switch while any slot is
      // used.
      if (e.type == SDL_FINGERDOWN) Follow(false);
      const Vec2 p = FingerPixels(e.tfinger.x, e.tfinger.y);
      const int slot = FingerSlot(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (slot < 0) return;
      if (e.type == SDL_FINGERDOWN) {
        queue_.FingerDown(slot, p);
      } else if (e.type == SDL_FINGERMOTION) {
        queue_.FingerMove(slot, p);
      } else {
        queue_.FingerUp(slot, p);
        ReleaseFinger(slot);
      }
      return;
    }
    case SDL_MOUSEMOTION:
      mousePosition_ = MousePixels(e.motion.windowID, e.motion.x, e.motion.y);
      // The real pointer is still tracked during a key drag, but must not pull the virtual one
      // along.
      if (!keyDragActive_) queue_.MouseMove(mousePosition_);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.button != SDL_BUTTON_LEFT) return;
      mousePosition_ = MousePixels(e.button.windowID, e.button.x, e.button.y);
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // A button press SDL makes up from a touch does not turn the device into a desktop.
      if (down && e.button.which != SDL_TOUCH_MOUSEID) Follow(true);
      // The key drag owns the virtual button while it lasts.
      if (keyDragActive_ || down == mouseHeld_) return;
      // A press ignored during a key drag never gets here, so its release is dropped too, even
      // after the keys are let go. The flag must change before UpdateKeyDrag below, which does
      // nothing while the button is held.
      mouseHeld_ = down;
      if (down) {
        queue_.MouseDown(mousePosition_);
      } else {
        queue_.MouseUp(mousePosition_);
        // Keys held through the real drag take over once the button is let go.
        if (keysHeld_) UpdateKeyDrag();
      }
      return;
    }
    case SDL_TEXTINPUT:
      text_.typed += e.text.text;
      return;
    case SDL_TEXTEDITING:
      text_.composition = e.edit.text;
      text_.compositionChanged = true;
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Held backspace repeats, as in any text box.
      if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE)
        ++text_.backspaces;
      if (e.type == SDL_KEYDOWN && (e.key.keysym.scancode == SDL_SCANCODE_RETURN ||
                                    e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER))
        text_.submit = true;
      if (e.key.repeat) return;
      // Comes before OnKey, which ignores keys until desktop_ is set; this way the key that
      // switches the device also steers.
      if (e.type == SDL_KEYDOWN) Follow(true);
      OnKey(e.key.keysym.scancode, e.type == SDL_KEYDOWN);
      return;
    case SDL_WINDOWEVENT:
      // Releases the game never hears about while unfocused would leave a finger down forever.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelEverything();
      return;
    default:
      return;
  }
}

void SdlInputSource::SetTextInputActive(bool active) {
  if (active == textInputActive_) return;
  textInputActive_ = active;
  // Without video (tests building events by hand) there is no text input to switch.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (active)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

void SdlInputSource::Follow(bool desktop) {
  // Switching only while nothing is held keeps a press and its release in the same mode.
  if (!followDevice_ || desktop == desktop_ || mouseHeld_ || keysHeld_) return;
  for (const FingerSlotEntry& f : fingers_)
    if (f.used) return;
  desktop_ = desktop;
}

void SdlInputSource::OnKey(int scancode, bool down) {
  if (!desktop_) return;
  // Releases still count, so that a key held when typing began does not stay held.
  if (down && textInputActive_) return;
  uint8_t bit = 0;
  switch (scancode) {
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_W:
      bit = kUp;
      break;
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_S:
      bit = kDown;
      break;
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_A:
      bit = kLeft;
      break;
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_D:
      bit = kRight;
      break;
    default:
      return;
  }
  if (down)
    keysHeld_ |= bit;
  else
    keysHeld_ &= static_cast<uint8_t>(~bit);
  UpdateKeyDrag();
}

void SdlInputSource::UpdateKeyDrag() {
  Vec2 dir{0, 0};
  if (keysHeld_ & kUp) dir.y += 1;
  if (keysHeld_ & kDown) dir.y -= 1;
  if (keysHeld_ & kRight) dir.x += 1;
  if (keysHeld_ & kLeft) dir.x -= 1;

  const Vec2 screen = ScreenSize();
  const Vec2 centre = screen * 0.5f;
  // Opposite keys add up to zero and end the drag just as letting go does. Their bits stay set, so
  // releasing one of them starts a new drag.
  if (dir == Vec2{0, 0}) {
    if (keyDragActive_) {
      keyDragActive_ = false;
      queue_.MouseUp(keyDragPosition_);
    }
    return;
  }
  // A real drag in progress keeps the button.
  if (mouseHeld_) return;
  // On a 1080x1920 screen the default is 0.4 * 1080 = 432 pixels.
  const float length = keyDragLength_ > 0 ? keyDragLength_ : 0.4f * std::min(screen.x, screen.y);
  if (!keyDragActive_) {
    keyDragActive_ = true;
    queue_.MouseDown(centre);
  }
  // `dir` is not zero here, so it can be normalized; a diagonal is then as long as a straight
  // drag. A change of direction moves the held pointer without a new press.
  keyDragPosition_ = centre + glm::normalize(dir) * length;
  queue_.MouseMove(keyDragPosition_);
}

void SdlInputSource::CancelEverything() {
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i].used) {
      queue_.FingerCancel(static_cast<int>(i));
      fingers_[i].used = false;
    }
  // The key drag and the real button are never both active, so one release is enough. Ups that
  // arrive later find no slot or held button and are dropped.
  if (keyDragActive_)
    queue_.MouseUp(keyDragPosition_);
  else if (mouseHeld_)
    queue_.MouseUp(mousePosition_);
  mouseHeld_ = keyDragActive_ = false;
  keysHeld_ = 0;
}

void SdlInputSource::Poll(InputState& state, const Time&) {
  queue_.Advance(state);
  state.text.BeginFrame();
  state.text.Append(text_);
  // Emptied once handed over, so text shows in one frame only.
  text_.BeginFrame();
  state.desktop = desktop_;
  state.dpi = dpi_;
  state.screenSize = ScreenSize();
}

}  // namespace engine
