#pragma once
// Tween of one float from a start to an end value over a duration, optionally multiplied by an
// ease curve. The owner calls UpdateLerp once per frame and reads Value.
#include "engine/anim/EaseCurve.h"

class FloatLerp {
 public:
  // Argument order is end, duration, start. The curve is borrowed and must outlive the tween.
  void StartLerp(float endValue, float changeTime, float startValue,
                 const engine::EaseCurve* curve = nullptr, bool isZeroCurve = false);
  // One frame on the running world's scaled delta time.
  void UpdateLerp();
  // One frame of `deltaTime` seconds.
  void UpdateLerp(float deltaTime);
  // Stops at once at the given value.
  void SetValue(float value) {
    _value = value;
    _isLerp = false;
  }

  const engine::EaseCurve* Curve() const { return _curve; }
  float StartValue() const { return _startValue; }
  float EndValue() const { return _endValue; }
  float Value() const { return _value; }
  float Progress() const { return _progress; }
  bool IsLerp() const { return _isLerp; }

  float _changeTime = 0;
  float _changeTimeCount = 0;
  bool _isZeroCurve = false;

 private:
  const engine::EaseCurve* _curve = nullptr;
  float _startValue = 0;
  float _endValue = 0;
  float _value = 0;
  float _progress = 0;
  bool _isLerp = false;
};
