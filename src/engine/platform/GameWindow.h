#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context, portrait by default.
//
// Usage: Open(settings) -> every frame PumpEvents(), run the world (its render service draws
// into this window), Present(). `SDL_VIDEODRIVER=offscreen` gives a real context without a
// display, which is how tests and screenshot runs draw.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

union SDL_Event;

namespace engine {

// "--screenshot FRAME:PATH": write frame FRAME (counting from 1) to PATH.
struct ScreenshotRequest {
  int64_t frame = 0;
  std::string path;
};
// Null for anything but a positive frame number, a colon and a non-empty path (the path may hold
// colons of its own).
std::optional<ScreenshotRequest> ParseScreenshotRequest(std::string_view text);

// "--window WxH": the window's size in pixels, each side kMinWindowSide to kMaxWindowSide.
struct WindowSize {
  int width = 0;
  int height = 0;
};
inline constexpr int kMinWindowSide = 64;
inline constexpr int kMaxWindowSide = 8192;
// Null unless the text is two whole numbers in range joined by an 'x'.
std::optional<WindowSize> ParseWindowSize(std::string_view text);

struct WindowSettings {
  std::string title = "Spin Race";
  int width = 540;
  int height = 960;
  bool resizable = true;
  bool highDpi = true;
  // Offscreen runs and tests need no visible window.
  bool hidden = false;
  // A PNG for the window's icon; none (with a warning when it cannot be read) if empty.
  std::string iconPath;
};

// The frame pacer's clock (ticks, `frequency` a second) and its wait (in milliseconds): a test
// steps a clock of its own, so that the pacing it checks has none of the machine's load in it.
struct FramePaceClock {
  std::function<uint64_t()> now;
  std::function<void(uint32_t ms)> delay;
  uint64_t frequency = 0;
};

class GameWindow {
 public:
  // Null (with an error logged) when SDL video or the GL context cannot be created.
  static std::unique_ptr<GameWindow> Open(const WindowSettings& settings = {});
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Drains SDL's queue, handles resizes and quit, and hands every event to the listeners
  // (the input source subscribes here). Returns false once the window was asked to close.
  bool PumpEvents();
  Event<const SDL_Event&>& SdlEvents() { return sdlEvents_; }
  // False when the window loses the keyboard focus or the app goes to the background, true when
  // it comes back.
  Event<bool>& FocusEvents() { return focusEvents_; }
  bool QuitRequested() const { return quitRequested_; }

  // Shows the frame, then waits so that frames come at the world's target frame rate when
  // vertical sync is off. Swap interval follows Time::VSyncCount.
  void Present();
  // SDL's clock unless a test sets one.
  static inline FramePaceClock s_PaceClockForTesting;

  // Writes what has been drawn this frame (call before Present) as a PNG. False on failure,
  // with the reason logged.
  bool Screenshot(const std::string& path);
  // The frame drawn so far as tightly packed RGBA rows, top row first.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

  // Size of the drawable area in pixels (larger than the window size on high-DPI screens).
  int DrawableWidth() const { return drawableWidth_; }
  int DrawableHeight() const { return drawableHeight_; }
  // Size in the units of mouse events (the input source maps them to drawable pixels).
  int WindowWidth() const { return windowWidth_; }
  int WindowHeight() const { return windowHeight_; }

 private:
  GameWindow() = default;
  void RefreshDrawableSize();
  void PaceFrame();

  struct Native;
  std::unique_ptr<Native> native_;
  Event<const SDL_Event&> sdlEvents_;
  Event<bool> focusEvents_;
  bool quitRequested_ = false;
  int drawableWidth_ = 0;
  int drawableHeight_ = 0;
  int windowWidth_ = 0;
  int windowHeight_ = 0;
  int swapInterval_ = -1;
  uint64_t lastPresentTicks_ = 0;
};

}  // namespace engine
