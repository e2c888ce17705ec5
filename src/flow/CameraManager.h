#pragma once
// Chooses the live virtual camera and makes the very first placement an instant cut, so a race
// never opens with a camera flight.
#include <cstdint>
#include <vector>

#include "engine/camera/CameraRig.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Event.h"
#include "framework/SingletonComponent.h"

class CameraManager : public SingletonComponent<CameraManager> {
 public:
  // Goal: in front of the winning top, looking back at it past nothing but the course behind.
  // Title: close behind both tops at the start, the course and the sky above them.
  enum class CameraMode : int32_t { Side = 0, Back = 1, Goal = 2, Title = 3 };

  // Authored.
  CameraMode _defaultMode = CameraMode::Side;
  engine::Ref<engine::CameraRig> _cameraRig;
  std::vector<engine::Ref<engine::VirtualCamera>> _virtualCameraList;
  // The title camera's follow offset on a screen wider than tall, which sees both tops across
  // from nearer; zero keeps the authored one on every screen.
  engine::Vec3 _titleWideFollowOffset{0};

  // Saved from the rig at creation.
  engine::CameraBlendStyle _defaultBlendStyle = engine::CameraBlendStyle::EaseInOut;
  float _defaultBlandTime = 0;

  CameraMode CurrentCameraMode() const { return currentCameraMode_; }
  engine::VirtualCamera* CurrentVirtualCamera() const { return currentVirtualCamera_.Get(); }
  // The camera of `mode`, live or not; null when none was authored for it.
  engine::VirtualCamera* CameraFor(CameraMode mode) const;
  void SetMode(CameraMode cameraMode);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnFirstCut(engine::CameraRig& rig);

  engine::Vec3 titleTallFollowOffset_{0};
  CameraMode currentCameraMode_ = CameraMode::Side;
  engine::Ref<engine::VirtualCamera> currentVirtualCamera_;
  engine::EventHandle cutListener_ = 0;
};
