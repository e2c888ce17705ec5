#pragma once
// The part of the screen not covered by notches or rounded corners, and the device orientation.
// The platform layer sets them; until it does, the safe area is the whole screen and the
// orientation is unknown (0). Each world keeps its own, like the screen size.
#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiRect.h"

namespace engine {

class ScreenSafeArea {
 public:
  // Pixels covered at each edge.
  struct Insets {
    float top = 0, bottom = 0, left = 0, right = 0;
  };

  static UiRect SafeArea() {
    const State& state = Current();
    if (state.area) return *state.area;
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    if (state.insets) {
      const Insets& in = *state.insets;
      // Insets larger than the screen leave an empty area, never a negative one.
      const float left = std::min(in.left, w), bottom = std::min(in.bottom, h);
      return {left, bottom, std::max(0.0f, w - left - in.right),
              std::max(0.0f, h - bottom - in.top)};
    }
    return {0.0f, 0.0f, w, h};
  }
  static void SetSafeArea(const UiRect& area) {
    Current().area = area;
    Current().insets.reset();
  }
  // The area follows the screen when it is resized.
  static void SetInsets(const Insets& insets) {
    Current().insets = Insets{std::max(0.0f, insets.top), std::max(0.0f, insets.bottom),
                              std::max(0.0f, insets.left), std::max(0.0f, insets.right)};
    Current().area.reset();
  }
  // "TOP,BOTTOM,LEFT,RIGHT": four whole non-negative pixel counts. Null for anything else.
  static std::optional<Insets> ParseInsets(std::string_view text);
  // Back to the whole screen.
  static void ResetSafeArea() {
    Current().area.reset();
    Current().insets.reset();
  }

  // The smallest button a finger hits reliably, in pixels each way (0: no minimum). The platform
  // sets it where it knows the pixel density (the browser: 44 CSS pixels).
  static float MinTouchTarget() { return Current().minTouchTarget; }
  static void SetMinTouchTarget(float pixels) { Current().minTouchTarget = std::max(0.0f, pixels); }

  // 0 = unknown; other values are the platform's.
  static int Orientation() { return Current().orientation; }
  static void SetOrientation(int orientation) { Current().orientation = orientation; }
  // For a platform without an orientation sensor (a desktop window, a browser page): called
  // after the screen size or the safe area changed. The value reported is the screen's shape
  // plus a count of such changes, so that rectangles fitted to the safe area refit once per
  // change instead of every frame, as they must while the orientation is unknown.
  static void ReportScreenChange() {
    State& state = Current();
    const unsigned shape = Screen::Width() > Screen::Height() ? kLandscape : kPortrait;
    state.changes = (state.changes + 1) & 0xFFFFFFu;
    state.orientation = static_cast<int>((state.changes << 2) | shape);
  }
  static constexpr unsigned kPortrait = 1, kLandscape = 2;

 private:
  struct State {
    std::optional<UiRect> area;
    std::optional<Insets> insets;
    int orientation = 0;
    unsigned changes = 0;
    float minTouchTarget = 0;
  };
  static State& Current() { return CurrentLocal<State>(); }
};

}  // namespace engine
