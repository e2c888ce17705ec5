#pragma once
// Eases a magnification of the object's resting scale; only ever enlarges above the resting
// magnification while tweening.
#include "engine/anim/EaseCurve.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "motion/FloatLerp.h"

class Scaler : public engine::Behaviour {
 public:
  // Authored.
  engine::EaseCurve _curve = engine::EaseCurve::Constant(0, 1, 1);
  float _defaultMagnification = 1;

  // Always from the resting magnification, not from the current one.
  void StartScaleing(float endMagnification, float changeTime);
  // Stops and sets the scale at once (not limited by the resting magnification).
  void SetScale(float scale);
  void ResetScale() { SetScale(_defaultMagnification); }
  void SetCurrentScaleDefault();

  bool IsScaling() const { return _isScaling; }
  const engine::Vec3& DefaultScale() const { return _defaultScale; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  FloatLerp _floatLerp;
  engine::Vec3 _defaultScale{0};
  bool _isScaling = false;
};
