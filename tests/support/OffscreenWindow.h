#pragma once
// A hidden window with a real GL context for a whole test suite, or null where none can be made
// (SDL_VIDEODRIVER=offscreen needs Mesa's software renderer). Suites call Open in
// SetUpTestSuite, skip their tests while it is null, and Close in TearDownTestSuite (as
// OffscreenWindowSuite below does).
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/GameWindow.h"

namespace testsupport {

class OffscreenWindow {
 public:
  static engine::GameWindow* Open();
  static void Close();
  static engine::GameWindow* Get() { return window_.get(); }

 private:
  static inline std::unique_ptr<engine::GameWindow> window_;
};

// A suite that shares one offscreen window; its tests skip while `window_` is null.
class OffscreenWindowSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { window_ = OffscreenWindow::Open(); }
  static void TearDownTestSuite() {
    OffscreenWindow::Close();
    window_ = nullptr;
  }

  static inline engine::GameWindow* window_ = nullptr;
};

}  // namespace testsupport
