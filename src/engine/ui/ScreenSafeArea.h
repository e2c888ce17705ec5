#pragma once
// The part of the screen not covered by notches or rounded corners, and the device orientation.
// The platform layer sets them; until it does, the safe area is the whole screen and the
// orientation is unknown (0).
#include <optional>

#include "engine/render/Screen.h"
#include "engine/ui/UiRect.h"

namespace engine {

class ScreenSafeArea {
 public:
  static UiRect SafeArea() {
    if (area_) return *area_;
    return {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  }
  static void SetSafeArea(const UiRect& area) { area_ = area; }
  // Back to the whole screen.
  static void ResetSafeArea() { area_.reset(); }

  // 0 = unknown; other values are the platform's.
  static int Orientation() { return orientation_; }
  static void SetOrientation(int orientation) { orientation_ = orientation; }

 private:
  static inline std::optional<UiRect> area_;
  static inline int orientation_ = 0;
};

}  // namespace engine
