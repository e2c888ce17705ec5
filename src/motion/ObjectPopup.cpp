/*
 * Moves an object between two local poses with three parallel tweens for position, rotation and
 * scale. Init settles both poses and places the object at the start, StartPopup loads the tweens
 * from those poses, and Update copies their values to the transform each frame. The popup flag
 * gates Update, so clearing it freezes the object.
 */
#include "motion/ObjectPopup.h"

#include "engine/core/Transform.h"
#include "motion/AngleMath.h"

// An Init call made before Awake already sets the flag, so its captured poses are not taken again
// here.
void ObjectPopup::Awake() {
  if (_isInit) return;
  _isInit = true;
  if (_isPopup) {
    Init();
    StartPopup();
  }
}

ObjectPopup::TransData ObjectPopup::CurrentPose() const {
  const engine::Transform& t = GetTransform();
  return {t.LocalPosition(), motion::WrapAngles180(t.LocalEulerAngles()), t.LocalScale()};
}

void ObjectPopup::ApplyPose(const TransData& pose) {
  engine::Transform& t = GetTransform();
  t.SetLocalPosition(pose.Pos);
  t.SetLocalEulerAngles(pose.Rot);
  t.SetLocalScale(pose.Scale);
}

void ObjectPopup::Init() {
  _posLerp = Vector3Lerp();
  _rotLerp = Vector3Lerp();
  _scaleLerp = Vector3Lerp();
  if (_isCurrentTransToStartTransData) _startTransData = CurrentPose();
  if (_isCurrentTransToStopTransData) _stopTransData = CurrentPose();
  // Comes after both captures, since it moves the object and a stop pose read later would equal
  // the start pose.
  ApplyPose(_startTransData);
  _isInit = true;
}

void ObjectPopup::StartPopup() {
  _isPopup = true;
  // Zero-curve mode: an axis resting at 0 at both ends follows its curve as an offset.
  _posLerp.StartLerp(_stopTransData.Pos, _time, _startTransData.Pos, _posCurve, true);
  _rotLerp.StartLerp(_stopTransData.Rot, _time, _startTransData.Rot, _rotCurve, true);
  _scaleLerp.StartLerp(_stopTransData.Scale, _time, _startTransData.Scale, _scaleCurve, true);
}

// The zeros stored in the tweens never reach the transform, because Update returns early once the
// flag is cleared.
void ObjectPopup::StopPopup() {
  _isPopup = false;
  _posLerp.SetValue(engine::Vec3(0));
  _rotLerp.SetValue(engine::Vec3(0));
  _scaleLerp.SetValue(engine::Vec3(0));
}

void ObjectPopup::ResetPopup() {
  ApplyPose(_startTransData);
}

void ObjectPopup::Update() {
  if (!_isPopup) return;
  engine::Transform& t = GetTransform();
  _posLerp.UpdateLerp();
  t.SetLocalPosition(_posLerp.Value());
  _isPopup = _posLerp.IsLerp();
  _rotLerp.UpdateLerp();
  t.SetLocalEulerAngles(_rotLerp.Value());
  _isPopup = _rotLerp.IsLerp();
  _scaleLerp.UpdateLerp();
  t.SetLocalScale(_scaleLerp.Value());
  _isPopup = _scaleLerp.IsLerp();
}
