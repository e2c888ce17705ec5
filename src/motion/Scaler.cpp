/*
 * Drives the object's scale as a resting scale times a magnification, tweened by a FloatLerp or
 * set directly.
 */
#include "motion/Scaler.h"

#include <algorithm>

#include "engine/core/Transform.h"

void Scaler::Awake() {
  // Captured before the magnification is applied, so the factor is not counted twice in later
  // scales.
  _defaultScale = GetTransform().LocalScale();
  GetTransform().SetLocalScale(_defaultScale * _defaultMagnification);
}

void Scaler::StartScaleing(float endMagnification, float changeTime) {
  _floatLerp.StartLerp(endMagnification, changeTime, _defaultMagnification, &_curve, false);
  _isScaling = true;
}

void Scaler::SetScale(float scale) {
  _floatLerp.SetValue(scale);
  // Stopped: the next frame must not re-apply the tween over this scale.
  _isScaling = false;
  GetTransform().SetLocalScale(_defaultScale * scale);
}

void Scaler::SetCurrentScaleDefault() {
  _defaultScale = GetTransform().LocalScale();
}

void Scaler::Update() {
  _floatLerp.UpdateLerp();
  if (_isScaling) {
    // The curve multiplies the tweened value, so a curve value of 0.5 at magnification 1.2 gives
    // 0.6; with a resting magnification of 1 the object stays at 1.
    GetTransform().SetLocalScale(_defaultScale *
                                 std::max(_floatLerp.Value(), _defaultMagnification));
  }
  _isScaling = _floatLerp.IsLerp();
}
