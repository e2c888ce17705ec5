#pragma once
// One entry of a colour sequence: a straight transition from the previous colour to Color, then
// a hold. The curve travels with the entry for tools; the sequence itself blends linearly.
#include "engine/anim/EaseCurve.h"
#include "engine/core/MathTypes.h"

class ColorInfo {
 public:
  ColorInfo() = default;
  ColorInfo(engine::Rgba32 color, float transitionTime, float displayTime,
            engine::EaseCurve transitionCurve = {})
      : _color(color),
        _transitionCurve(std::move(transitionCurve)),
        _transitionTime(transitionTime),
        _displayTime(displayTime) {}

  engine::Rgba32 Color() const { return _color; }
  const engine::EaseCurve& TransitionCurve() const { return _transitionCurve; }
  float TransitionTime() const { return _transitionTime; }
  float DisplayTime() const { return _displayTime; }

 private:
  engine::Rgba32 _color{};
  engine::EaseCurve _transitionCurve;
  float _transitionTime = 0.0f;
  float _displayTime = 0.0f;
};
