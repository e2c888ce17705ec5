/*
 * Splits a vector tween into three scalar tweens that share the duration and the zero-curve flag.
 */
#include "motion/Vector3Lerp.h"

void Vector3Lerp::StartLerp(const engine::Vec3& endValue, float changeTime,
                            const engine::Vec3& snapValue) {
  // The typed null selects the shared-curve overload, so each axis gets a null curve pointer.
  StartLerp(endValue, changeTime, snapValue, static_cast<const engine::EaseCurve*>(nullptr), false);
}

void Vector3Lerp::StartLerp(const engine::Vec3& endValue, float changeTime,
                            const engine::Vec3& snapValue, const engine::EaseCurve* curve,
                            bool isZeroCurve) {
  // Kept whole beside the axis tweens because EndValue() returns a reference to it.
  _endValue = endValue;
  _snapValue = snapValue;
  _x.StartLerp(endValue.x, changeTime, snapValue.x, curve, isZeroCurve);
  _y.StartLerp(endValue.y, changeTime, snapValue.y, curve, isZeroCurve);
  _z.StartLerp(endValue.z, changeTime, snapValue.z, curve, isZeroCurve);
}

void Vector3Lerp::StartLerp(const engine::Vec3& endValue, float changeTime,
                            const engine::Vec3& snapValue, const Curve& curve, bool isZeroCurve) {
  _endValue = endValue;
  _snapValue = snapValue;
  // The axes get pointers into the caller's object, so a Curve built inside the call expression
  // would be gone before the first UpdateLerp.
  _x.StartLerp(endValue.x, changeTime, snapValue.x, &curve.X, isZeroCurve);
  _y.StartLerp(endValue.y, changeTime, snapValue.y, &curve.Y, isZeroCurve);
  _z.StartLerp(endValue.z, changeTime, snapValue.z, &curve.Z, isZeroCurve);
}
