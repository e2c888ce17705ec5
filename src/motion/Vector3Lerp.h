#pragma once
// Tween of a Vec3: one FloatLerp per axis sharing one duration.
#include "engine/anim/EaseCurve.h"
#include "engine/core/MathTypes.h"
#include "motion/FloatLerp.h"

class Vector3Lerp {
 public:
  // Per-axis curves, authored on the components that use them. Unauthored axes are flat at 0.
  struct Curve {
    engine::EaseCurve X = engine::EaseCurve::Constant(0, 0, 0);
    engine::EaseCurve Y = engine::EaseCurve::Constant(0, 0, 0);
    engine::EaseCurve Z = engine::EaseCurve::Constant(0, 0, 0);
  };

  void StartLerp(const engine::Vec3& endValue, float changeTime, const engine::Vec3& snapValue);
  // One curve for all three axes; borrowed, must outlive the tween.
  void StartLerp(const engine::Vec3& endValue, float changeTime, const engine::Vec3& snapValue,
                 const engine::EaseCurve* curve, bool isZeroCurve);
  // Curve X, Y, Z for the matching axis; borrowed, must outlive the tween.
  void StartLerp(const engine::Vec3& endValue, float changeTime, const engine::Vec3& snapValue,
                 const Curve& curve, bool isZeroCurve);
  void UpdateLerp() {
    _x.UpdateLerp();
    _y.UpdateLerp();
    _z.UpdateLerp();
  }
  void UpdateLerp(float deltaTime) {
    _x.UpdateLerp(deltaTime);
    _y.UpdateLerp(deltaTime);
    _z.UpdateLerp(deltaTime);
  }
  void SetValue(const engine::Vec3& value) {
    _x.SetValue(value.x);
    _y.SetValue(value.y);
    _z.SetValue(value.z);
  }

  engine::Vec3 Value() const { return {_x.Value(), _y.Value(), _z.Value()}; }
  const engine::Vec3& EndValue() const { return _endValue; }
  bool IsLerp() const { return _x.IsLerp() || _y.IsLerp() || _z.IsLerp(); }

  FloatLerp _x;
  FloatLerp _y;
  FloatLerp _z;
  engine::Vec3 _endValue{0};
  engine::Vec3 _snapValue{0};
};
