#pragma once
// Starts the game-analytics SDK before the boot scene's first frame. Whatever the operating
// system answers to a tracking-permission request, the SDK is initialised the same way.
#include "engine/sdk/TrackingPermissionListener.h"
#include "framework/SingletonComponent.h"

class AnalyticsSdkInitialize : public SingletonComponent<AnalyticsSdkInitialize>,
                               public engine::TrackingPermissionListener {
 public:
  // Called by the boot scene before its first frame.
  void _Start();

  void OnTrackingNotDetermined() override;
  void OnTrackingRestricted() override;
  void OnTrackingDenied() override;
  void OnTrackingAuthorized() override;
};
