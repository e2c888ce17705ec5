/*
 * Works out the size delta that gives the element the minimum touch size in screen pixels,
 * starting from the authored size each time so that growth never accumulates.
 */
#include "engine/ui/MinTouchTarget.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSafeArea.h"

namespace engine {

void MinTouchTarget::Start() {
  Fit();
}

void MinTouchTarget::Fit() {
  auto* rect = GetComponent<RectTransform>();
  if (!rect) return;
  if (!known_) {
    // Taken once, before the first resize; later readings would return a size set here.
    authored_ = rect->SizeDelta();
    known_ = true;
  }
  const float minimum = ScreenSafeArea::MinTouchTarget();
  const Vec2 now = rect->SizeDelta();
  const UiRect onScreen = rect->WorldRect();
  Vec2 want = authored_;
  if (minimum > 0 && now.x > 0 && now.y > 0 && onScreen.width > 0 && onScreen.height > 0) {
    // Screen pixels per layout unit, from the size it has now.
    const float sx = onScreen.width / now.x, sy = onScreen.height / now.y;
    // Authored 40 at scale 2 with a minimum of 88: 88 / 2 = 44, so 44 wins.
    want = {std::max(authored_.x, minimum / sx), std::max(authored_.y, minimum / sy)};
  }
  if (want.x != now.x || want.y != now.y) rect->SetSizeDelta(want);
}

}  // namespace engine
