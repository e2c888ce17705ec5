/*
 * Derives a uniform scale from the screen and reference sizes and applies it to the canvas
 * rectangle.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float CanvasScaler::ScaleFactorFor(int width, int height) const {
  const Vec2 ref = m_ReferenceResolution;
  // The negated comparisons reject NaN as well as zero and negative sizes, before they are used as
  // divisors.
  if (width <= 0 || height <= 0 || !(ref.x > 0.0f) || !(ref.y > 0.0f)) return 1.0f;
  const float sx = static_cast<float>(width) / ref.x;
  const float sy = static_cast<float>(height) / ref.y;
  switch (m_ScreenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(sx, sy);
    case ScreenMatchMode::Shrink:
      return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  const float t = std::clamp(m_MatchWidthOrHeight, 0.0f, 1.0f);
  // Blending logarithms treats doubling and halving as equal opposites: ratios 2 and 0.5 at t =
  // 0.5 give 1, not 1.25.
  return std::exp2(std::log2(sx) * (1.0f - t) + std::log2(sy) * t);
}

void CanvasScaler::Apply(RectTransform& rect) {
  const int w = Screen::Width();
  const int h = Screen::Height();
  scaleFactor_ = ScaleFactorFor(w, h);
  const Vec2 screen(static_cast<float>(w), static_cast<float>(h));
  // Centred on the screen; the scale takes the reference-unit size back to the screen's pixels.
  rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetAnchoredPosition({0.0f, 0.0f});
  // The delta is relative to the full-screen anchors. A 1080 x 1920 screen at scale 2 gets -540 x
  // -960.
  rect.SetSizeDelta(screen / scaleFactor_ - screen);
  rect.GetTransform().SetLocalScale({scaleFactor_, scaleFactor_, 1.0f});
}

}  // namespace engine
