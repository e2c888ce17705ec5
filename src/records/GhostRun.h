#pragma once
// A race of the player's top sampled at a fixed rate of the simulation: where it was drawn, how
// it leant, how large it was and its level. Replayed by race time, interpolated between samples.
//
// The file ("ghost_<stage>.bin") is little-endian: "SRGH", version (u16), stage (u16), seconds
// between samples (f32), the race's time (f32), the sample count (u32), then per sample the
// position (3 f32), the rotation (4 i16, scaled by 32767), the scale (f32) and the level (u16):
// 26 bytes, so a 90 s race sampled every 0.04 s is 58 KB.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"

struct GhostSample {
  engine::Vec3 position{0.0f};
  engine::Quat rotation{1, 0, 0, 0};
  float scale = 1;
  int level = 1;
};

class GhostRun {
 public:
  // Six minutes at 25 samples a second: longer than a race may last.
  static constexpr size_t kMaxSamples = 9000;
  static constexpr size_t kHeaderBytes = 20;
  static constexpr size_t kSampleBytes = 26;
  static constexpr size_t kMaxFileBytes = kHeaderBytes + kMaxSamples * kSampleBytes;

  // Starts a new run; the room for kMaxSamples is taken once, so recording never allocates.
  void Begin(int stage, float sampleSeconds);
  // False once full: a race that long keeps what it has.
  bool Add(const GhostSample& sample);
  void SetRaceSeconds(float seconds) { raceSeconds_ = seconds; }

  int Stage() const { return stage_; }
  float SampleSeconds() const { return sampleSeconds_; }
  float RaceSeconds() const { return raceSeconds_; }
  bool Empty() const { return samples_.empty(); }
  size_t Size() const { return samples_.size(); }
  const std::vector<GhostSample>& Samples() const { return samples_; }

  // Where the top was `seconds` into the race: between the two samples around it (the level of
  // the earlier), the first before the start and the last after the end. Needs a sample.
  GhostSample At(float seconds) const;

  std::string Encode() const;
  // Null, with the reason in `fault`, for anything but a ghost of `stage` written by Encode.
  static std::optional<GhostRun> Decode(std::string_view bytes, int stage, std::string& fault);

 private:
  std::vector<GhostSample> samples_;
  int stage_ = 0;
  float sampleSeconds_ = 0.04f;
  float raceSeconds_ = 0;
};
