#pragma once
// The phone's vibration motor. On Android it is the system "vibrator" service reached through
// SDL's Java bridge; elsewhere there is no motor and every request does nothing.
#include <cstdint>
#include <memory>

namespace engine {

class VibratorDevice {
 public:
  virtual ~VibratorDevice() = default;
  virtual bool HasVibrator() const = 0;
  // Errors from the device are the device's to swallow.
  virtual void Vibrate(int64_t milliseconds) = 0;
};

class VibratorService {
 public:
  // The one service; the platform device is looked up on the first call.
  static VibratorService& Get();

  bool HasVibrator() const { return device_ && device_->HasVibrator(); }
  // Does nothing without a vibrator (the service says so once, when it is made) or for a
  // non-positive length.
  void Vibrate(int64_t milliseconds);
  // Requests that reached the service, with or without a motor.
  int64_t RequestCount() const { return requests_; }
  // Replaces the device (tests; null: no vibrator).
  void SetDevice(std::unique_ptr<VibratorDevice> device) { device_ = std::move(device); }

 private:
  VibratorService();
  std::unique_ptr<VibratorDevice> device_;
  int64_t requests_ = 0;
};

}  // namespace engine
