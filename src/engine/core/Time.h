#pragma once
// Frame and physics-step time. The world advances it; everyone else reads it.
#include <cstdint>
#include <functional>

namespace engine {

class Time {
 public:
  // Scaled frame time; inside FixedUpdate and the physics step it is the fixed step.
  float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  float FixedDeltaTime() const { return fixedDeltaTime_; }
  // Scaled seconds since the world started.
  double TimeSinceStart() const { return time_; }
  double UnscaledTime() const { return unscaledTime_; }
  // Real seconds from the real-time clock (headless: the simulated unscaled time).
  double RealtimeSinceStartup() const { return realtimeClock_ ? realtimeClock_() : unscaledTime_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  float MaximumDeltaTime() const { return maximumDeltaTime_; }
  int64_t FrameCount() const { return frameCount_; }
  bool InFixedStep() const { return inFixedStep_; }
  // How far the frame has run into the next fixed step, 0..1: where drawing sits between the
  // last two physics states.
  float FixedStepFraction() const {
    if (!(fixedDeltaTime_ > 0)) return 0;
    const double f = fixedAccumulator_ / fixedDeltaTime_;
    return f <= 0 ? 0.0f : (f >= 1 ? 1.0f : static_cast<float>(f));
  }
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  int VSyncCount() const { return vSyncCount_; }
  void SetVSyncCount(int n) { vSyncCount_ = n; }
  void SetRealtimeClock(std::function<double()> clock) { realtimeClock_ = std::move(clock); }

 private:
  friend class World;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float maximumDeltaTime_ = 1.0f / 3.0f;
  double time_ = 0;
  double unscaledTime_ = 0;
  double fixedAccumulator_ = 0;
  float timeScale_ = 1;
  int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
  int targetFrameRate_ = -1;
  int vSyncCount_ = 1;
  std::function<double()> realtimeClock_;
};

}  // namespace engine
