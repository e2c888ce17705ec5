#include "motion/FloatLerp.h"

#include "engine/core/World.h"

void FloatLerp::StartLerp(float endValue, float changeTime, float startValue,
                          const engine::EaseCurve* curve, bool isZeroCurve) {
  _curve = curve;
  _changeTimeCount = 0;
  _startValue = startValue;
  _endValue = endValue;
  _changeTime = changeTime;
  _value = 0;
  _isZeroCurve = isZeroCurve;
  _isLerp = true;
}

void FloatLerp::UpdateLerp() {
  if (!_isLerp) return;
  const engine::World* world = engine::World::Current();
  UpdateLerp(world ? world->GetTime().DeltaTime() : 0.0f);
}

void FloatLerp::UpdateLerp(float deltaTime) {
  if (!_isLerp) return;
  if (_changeTime <= 0) {
    _value = _endValue;
    _isLerp = false;
    return;
  }
  const float ratio = _changeTimeCount / _changeTime;
  const float c = _curve ? _curve->Evaluate(ratio) : 1.0f;
  // Tweens from 0 to 0 output the curve itself (offsets that leave and return to rest).
  const bool curveOnly = _isZeroCurve && _startValue == 0 && _endValue == 0;
  if (_changeTimeCount <= _changeTime) {
    _progress = ratio;
    const float l = _startValue + (_endValue - _startValue) * ratio;
    _value = curveOnly ? c : c * l;
    _changeTimeCount += deltaTime;
    return;
  }
  _value = curveOnly ? c : c * _endValue;
  // An end value of 0 has no meaningful ratio; report the tween as done.
  _progress = _endValue != 0 ? _value / _endValue : 1.0f;
  _isLerp = false;
}
