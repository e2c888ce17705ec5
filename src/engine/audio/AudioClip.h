#pragma once
// A sound held in memory: mono 16-bit PCM at its own sample rate.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples)
      : name_(std::move(name)),
        sampleRate_(sampleRate > 0 ? sampleRate : 1),
        samples_(std::move(samples)) {}

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sampleRate_; }
  int Channels() const { return 1; }
  const std::vector<int16_t>& Samples() const { return samples_; }
  // Length in seconds.
  float Length() const { return static_cast<float>(samples_.size()) / sampleRate_; }

 private:
  std::string name_;
  int sampleRate_;
  std::vector<int16_t> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
