#pragma once
// A sound held in memory: mono 16-bit PCM at its own sample rate.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples)
      : name_(std::move(name)),
        sampleRate_(sampleRate > 0 ? sampleRate : 1),
        count_(samples.size()),
        samples_(std::move(samples)) {}
  // Rendered when its samples are first asked for (or by Render()), `count` of them: a page
  // makes its sounds after the title is up, not before. One thread only.
  AudioClip(std::string name, int sampleRate, size_t count,
            std::function<std::vector<int16_t>()> render)
      : name_(std::move(name)),
        sampleRate_(sampleRate > 0 ? sampleRate : 1),
        count_(count),
        render_(std::move(render)) {}

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sampleRate_; }
  int Channels() const { return 1; }
  const std::vector<int16_t>& Samples() const {
    Render();
    return samples_;
  }
  // Length in seconds, known before the samples are made.
  float Length() const { return static_cast<float>(count_) / sampleRate_; }
  bool Rendered() const { return !render_; }
  void Render() const {
    if (!render_) return;
    samples_ = render_();
    samples_.resize(count_);
    render_ = nullptr;
  }

 private:
  std::string name_;
  int sampleRate_;
  size_t count_;
  mutable std::vector<int16_t> samples_;
  mutable std::function<std::vector<int16_t>()> render_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
