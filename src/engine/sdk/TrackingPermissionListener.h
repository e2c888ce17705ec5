#pragma once
// Told the outcome of the operating system's tracking-permission request, one call per outcome.
namespace engine {

class TrackingPermissionListener {
 public:
  virtual ~TrackingPermissionListener() = default;
  virtual void OnTrackingNotDetermined() = 0;
  virtual void OnTrackingRestricted() = 0;
  virtual void OnTrackingDenied() = 0;
  virtual void OnTrackingAuthorized() = 0;
};

}  // namespace engine
