#pragma once
// Sizes a root canvas from a reference resolution, so that a layout authored for one screen
// keeps its proportions on any other: the canvas gets a uniform scale and a size in reference
// units that covers the whole screen. Elements, text and labels scale with it.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

class RectTransform;

class CanvasScaler : public Component {
 public:
  enum class ScreenMatchMode : int {
    // Blend of the width and the height ratio (0 = width, 1 = height), taken logarithmically.
    MatchWidthOrHeight = 0,
    // The smaller ratio: the whole reference area stays visible, the canvas grows on one axis.
    Expand = 1,
    // The larger ratio: the canvas shrinks on one axis.
    Shrink = 2,
  };

  Vec2 m_ReferenceResolution{540.0f, 960.0f};
  ScreenMatchMode m_ScreenMatchMode = ScreenMatchMode::Expand;
  float m_MatchWidthOrHeight = 0.0f;

  // Screen pixels per canvas unit for a screen of `width` x `height` pixels (1 for degenerate
  // sizes, so nothing vanishes).
  float ScaleFactorFor(int width, int height) const;
  float ScaleFactor() const { return scaleFactor_; }
  // Lays `rect` (the canvas's own) over the current screen at the current scale.
  void Apply(RectTransform& rect);

 private:
  float scaleFactor_ = 1.0f;
};

}  // namespace engine
