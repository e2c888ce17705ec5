/*
 * Opens one hidden window held in a static pointer; closing destroys it and puts the screen size
 * back to its defaults for later suites.
 */
#include "support/OffscreenWindow.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"

namespace testsupport {

engine::GameWindow* OffscreenWindow::Open() {
  engine::log::SetConsoleEnabled(false);
  // The final 0 keeps a driver already set in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::WindowSettings settings;
  settings.hidden = true;
  window_ = engine::GameWindow::Open(settings);
  return window_.get();
}

void OffscreenWindow::Close() {
  window_.reset();
  engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

}  // namespace testsupport
