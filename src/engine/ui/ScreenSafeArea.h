#pragma once
// The part of the screen not covered by notches or rounded corners, and the device orientation.
// The platform layer sets them; until it does, the safe area is the whole screen and the
// orientation is unknown (0). Each world keeps its own, like the screen size.
#include <optional>

#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiRect.h"

namespace engine {

class ScreenSafeArea {
 public:
  static UiRect SafeArea() {
    if (const auto& area = Current().area) return *area;
    return {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  }
  static void SetSafeArea(const UiRect& area) { Current().area = area; }
  // Back to the whole screen.
  static void ResetSafeArea() { Current().area.reset(); }

  // 0 = unknown; other values are the platform's.
  static int Orientation() { return Current().orientation; }
  static void SetOrientation(int orientation) { Current().orientation = orientation; }

 private:
  struct State {
    std::optional<UiRect> area;
    int orientation = 0;
  };
  static State& Current() { return CurrentLocal<State>(); }
};

}  // namespace engine
