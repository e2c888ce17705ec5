#pragma once
// Plays a pose-to-pose pop of the object's local position, rotation and scale, each axis shaped
// by its own curve (knock-back and blow-off of enemies).
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "motion/Vector3Lerp.h"

class ObjectPopup : public engine::Behaviour {
 public:
  struct TransData {
    engine::Vec3 Pos{0};
    engine::Vec3 Rot{0};  // local Euler degrees
    engine::Vec3 Scale{1};
  };

  // Authored.
  Vector3Lerp::Curve _posCurve;
  Vector3Lerp::Curve _rotCurve;
  Vector3Lerp::Curve _scaleCurve;
  TransData _startTransData;
  bool _isCurrentTransToStartTransData = false;
  TransData _stopTransData;
  bool _isCurrentTransToStopTransData = false;
  float _time = 0;
  // Set on a template: the pop plays as soon as the object is created.
  bool _isPopup = false;

  // Captures the poses asked for and puts the object at the start pose. Call before StartPopup.
  void Init();
  // Plays from the start pose to the stop pose; restarts when already playing.
  void StartPopup();
  // Stops where the object is.
  void StopPopup();
  // Puts the object at the start pose; a playing pop continues.
  void ResetPopup();

  bool IsPopup() const { return _isPopup; }
  const TransData& StartTransData() const { return _startTransData; }
  void SetStartTransData(const TransData& d) { _startTransData = d; }
  const TransData& StopTransData() const { return _stopTransData; }
  void SetStopTransData(const TransData& d) { _stopTransData = d; }
  bool IsCurrentTransToStartTransData() const { return _isCurrentTransToStartTransData; }
  void SetIsCurrentTransToStartTransData(bool v) { _isCurrentTransToStartTransData = v; }
  bool IsCurrentTransToStopTransData() const { return _isCurrentTransToStopTransData; }
  void SetIsCurrentTransToStopTransData(bool v) { _isCurrentTransToStopTransData = v; }
  float Time() const { return _time; }
  void SetTime(float t) { _time = t; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  TransData CurrentPose() const;
  void ApplyPose(const TransData& pose);

  Vector3Lerp _posLerp;
  Vector3Lerp _rotLerp;
  Vector3Lerp _scaleLerp;
  bool _isInit = false;
};
