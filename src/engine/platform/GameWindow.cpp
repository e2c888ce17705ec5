/*
 * Opens an SDL window with an OpenGL context, feeds its events to listeners, swaps and paces its
 * frames, and reads frames back as pixels or PNG files. Opening must succeed before anything else,
 * since the other members use the native handles without checking them. Each frame then drains
 * events, draws and presents; a screenshot belongs between drawing and presenting, while the back
 * buffer still holds the frame. Resize events update the cached sizes, which pixel reading later
 * uses for its buffer. Two free functions parse command-line text for screenshots and window
 * sizes.
 */
#include "engine/platform/GameWindow.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PngFile.h"
#include "engine/render/Screen.h"
#include "engine/ui/ScreenSafeArea.h"

namespace engine {

namespace {

#ifndef __EMSCRIPTEN__
// A missing or unreadable icon costs only a warning; the window opens without it.
void SetIcon(SDL_Window* window, const std::string& path) {
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  std::string error;
  if (!ReadPng(path, rgba, width, height, &error)) {
    log::Warning("Window: no icon from \"{0}\": {1}", path, error);
    return;
  }
  // The surface borrows the pixels instead of copying them, so rgba has to outlive it. RGBA32
  // means the byte order R, G, B, A on any endianness, and the pitch is four bytes per pixel.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width, height, 32, width * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);  // copies the pixels
  SDL_FreeSurface(icon);
}
#endif

}  // namespace

// Keeps the SDL handles out of the header. Null or false marks what was not acquired, so the
// destructor can clean up after an opening that stopped halfway.
struct GameWindow::Native {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool ownsVideo = false;
};

// Each failure after the video start returns through self, whose destructor releases whatever
// exists by then.
std::unique_ptr<GameWindow> GameWindow::Open(const WindowSettings& settings) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::Error("Window: SDL video failed to start: {0}", SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<GameWindow> self(new GameWindow());
  self->native_ = std::make_unique<Native>();
  // Recorded at once, so that later early returns still shut the video subsystem down, balancing
  // the init above.
  self->native_->ownsVideo = true;

  // A core 3.3 context; the renderer keeps to what GLES 3.0 also has (WebGL2 in the browser).
#ifdef __EMSCRIPTEN__
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
  // SDL reads the GL attributes when it creates the window and context, so all of them must be set
  // before that.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  self->native_->window =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       settings.width, settings.height, flags);
  if (!self->native_->window) {
    log::Error("Window: cannot create a {0}x{1} window: {2}", settings.width, settings.height,
               SDL_GetError());
    return nullptr;
  }
#ifndef __EMSCRIPTEN__
  // The page's icon stands for the browser game: no PNG reader or SDL surface code to download.
  if (!settings.iconPath.empty()) SetIcon(self->native_->window, settings.iconPath);
#endif
  self->native_->context = SDL_GL_CreateContext(self->native_->window);
  if (!self->native_->context) {
#ifdef __EMSCRIPTEN__
    log::Error("Window: cannot create a WebGL 2 context: {0}", SDL_GetError());
#else
    log::Error("Window: cannot create an OpenGL 3.3 core context: {0}", SDL_GetError());
#endif
    return nullptr;
  }
  SDL_GL_MakeCurrent(self->native_->window, self->native_->context);
#ifndef __EMSCRIPTEN__
  // The version is encoded as major * 10 + minor, so 3.3 is 33. Querying it needs a current
  // context, hence its place after SDL_GL_MakeCurrent.
  if (epoxy_gl_version() < 33) {
    log::Error("Window: OpenGL {0}.{1} is too old, 3.3 is needed", epoxy_gl_version() / 10,
               epoxy_gl_version() % 10);
    return nullptr;
  }
#endif
#ifdef __EMSCRIPTEN__
  log::Info("Window: WebGL 2 ({0}) on {1}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
#else
  log::Info("Window: {0} on {1}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
#endif
  // Fills the sizes now, as no resize event need arrive before the first frame.
  self->RefreshDrawableSize();
  self->lastPresentTicks_ = SDL_GetPerformanceCounter();
  return self;
}

// Releases in reverse order of creation: the context needs its window, and both need the video
// subsystem.
GameWindow::~GameWindow() {
  if (!native_) return;
  if (native_->context) SDL_GL_DeleteContext(native_->context);
  if (native_->window) SDL_DestroyWindow(native_->window);
  if (native_->ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Splits at the first colon: "30:out.png" gives frame 30 and path "out.png", while ":a.png" and
// "30:" give null.
std::optional<ScreenshotRequest> ParseScreenshotRequest(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 >= text.size())
    return std::nullopt;
  int64_t frame = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + colon, frame);
  // The parse must stop exactly at the colon, which rejects "3x:a.png"; a number too large for
  // int64_t is reported through ec.
  if (ec != std::errc() || end != text.data() + colon || frame <= 0) return std::nullopt;
  return ScreenshotRequest{frame, std::string(text.substr(colon + 1))};
}

std::optional<WindowSize> ParseWindowSize(std::string_view text) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  WindowSize size;
  const char* begin = text.data();
  const char* mid = begin + x;
  const char* end = begin + text.size();
  const auto w = std::from_chars(begin, mid, size.width);
  const auto h = std::from_chars(mid + 1, end, size.height);
  // Both numbers must fill their side completely: "540x960" passes, but "540x", "540x960x2" and
  // "540 x960" do not.
  if (w.ec != std::errc() || w.ptr != mid || h.ec != std::errc() || h.ptr != end)
    return std::nullopt;
  if (size.width < kMinWindowSide || size.height < kMinWindowSide || size.width > kMaxWindowSide ||
      size.height > kMaxWindowSide)
    return std::nullopt;
  return size;
}

void GameWindow::RefreshDrawableSize() {
  SDL_GetWindowSize(native_->window, &windowWidth_, &windowHeight_);
  SDL_GL_GetDrawableSize(native_->window, &drawableWidth_, &drawableHeight_);
  Screen::SetSize(drawableWidth_, drawableHeight_);
  ScreenSafeArea::ReportScreenChange();
}

// A quit request does not stop the draining: the remaining events still reach the listeners, and
// the flag stays set for later calls.
bool GameWindow::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) quitRequested_ = true;
    if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                      e.window.event == SDL_WINDOWEVENT_RESIZED))
      RefreshDrawableSize();
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
      focusEvents_.Raise(false);
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
      focusEvents_.Raise(true);
    if (e.type == SDL_APP_WILLENTERBACKGROUND) focusEvents_.Raise(false);
    // Raised last, so listeners to a resize event already see the new sizes.
    sdlEvents_.Raise(e);
  }
  return !quitRequested_;
}

void GameWindow::Present() {
#ifdef __EMSCRIPTEN__
  // The browser shows the frame when the animation-frame callback returns and paces the frames.
  return;
#endif
  const World* world = World::Current();
  const int vsync = world ? world->GetTime().VSyncCount() : 0;
  // swapInterval_ starts at -1, so the first frame sets the interval even when vsync is 0.
  if (vsync != swapInterval_) {
    swapInterval_ = vsync;
    // Some drivers refuse intervals above 1; pacing below covers the rest.
    if (SDL_GL_SetSwapInterval(vsync > 0 ? 1 : 0) != 0 && vsync > 0)
      log::Warning("Window: vertical sync is not available: {0}", SDL_GetError());
  }
  SDL_GL_SwapWindow(native_->window);
  PaceFrame();
}

void GameWindow::PaceFrame() {
  const World* world = World::Current();
  const int fps = world ? world->GetTime().TargetFrameRate() : -1;
  const FramePaceClock& test = s_PaceClockForTesting;
  // Reads the test clock on every call, falling back to SDL's counter. The frequency must come
  // from the same source, or the tick arithmetic would mix units.
  const auto clock = [] {
    const FramePaceClock& paced = s_PaceClockForTesting;
    return paced.now ? paced.now() : SDL_GetPerformanceCounter();
  };
  const uint64_t freq = test.now ? test.frequency : SDL_GetPerformanceFrequency();
  if (fps > 0 && swapInterval_ <= 0) {
    const uint64_t frameTicks = freq / static_cast<uint64_t>(fps);
    // Counted from the previous due time rather than from the actual wake-up, so small overshoots
    // do not add up over many frames.
    const uint64_t due = lastPresentTicks_ + frameTicks;
    uint64_t now = clock();
    // Sleep most of the wait, then spin the last millisecond or two; SDL_Delay overshoots.
    while (now < due) {
      // With 1,000,000 ticks a second and 6,600 ticks left, leftMs is 6 and the wait 4 ms. At 2 ms
      // or less the wait is 0 and the loop polls the clock. The loop condition keeps the unsigned
      // subtraction from wrapping.
      const uint64_t leftMs = (due - now) * 1000 / freq;
      const auto wait = static_cast<Uint32>(leftMs > 2 ? leftMs - 2 : 0);
      if (test.delay)
        test.delay(wait);
      else
        SDL_Delay(wait);
      now = clock();
    }
    // A frame that ran long starts the next one from now, so pacing never tries to catch up.
    lastPresentTicks_ = (now - due > frameTicks) ? now : due;
    return;
  }
  // Without pacing the time is still recorded, so that pacing switched on later starts from a
  // recent frame.
  lastPresentTicks_ = clock();
}

// On failure rgba keeps its old contents, though width and height are already overwritten.
bool GameWindow::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  width = drawableWidth_;
  height = drawableHeight_;
  if (width <= 0 || height <= 0) return false;
  std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
  // Framebuffer 0 is the window itself, and its back buffer holds the frame until the swap;
  // afterwards its contents are undefined.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  if (glGetError() != GL_NO_ERROR) return false;
  // GL rows start at the bottom.
  rgba.resize(raw.size());
  // Rows are copied in reverse: with height 3, output row 0 comes from raw row 2.
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(raw.data() + (height - 1 - y) * row, row, rgba.data() + y * row);
  return true;
}

bool GameWindow::Screenshot(const std::string& path) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadPixels(rgba, w, h)) {
    log::Error("Screenshot: cannot read the frame for \"{0}\"", path);
    return false;
  }
  // The frame has no meaningful alpha; an opaque image views the same everywhere.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  std::string error;
  if (!WritePng(path, rgba, w, h, &error)) {
    log::Error("Screenshot: cannot write \"{0}\": {1}", path, error);
    return false;
  }
  log::Info("Screenshot: wrote \"{0}\" ({1}x{2})", path, w, h);
  return true;
}

}  // namespace engine
