#include "engine/audio/AudioService.h"

#include <atomic>
#include <thread>

#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Opens the sound card on a thread of its own: with no device the probing takes a good tenth of
// a second, which the title has better use for. Sounds asked for before the device is open are
// not heard; with no device at all it plays silently, as the null backend does.
class OpeningAudioBackend : public AudioBackend {
 public:
  OpeningAudioBackend()
      : opener_([this] {
          auto sdl = std::make_unique<SdlAudioBackend>();
          if (sdl->IsOpen()) opened_ = std::move(sdl);
          done_.store(true, std::memory_order_release);
        }) {}
  ~OpeningAudioBackend() override {
    if (opener_.joinable()) opener_.join();
  }
  OpeningAudioBackend(const OpeningAudioBackend&) = delete;
  OpeningAudioBackend& operator=(const OpeningAudioBackend&) = delete;

  const char* Name() const override { return device_ ? device_->Name() : fallback_.Name(); }
  bool PlayOneShot(const AudioClipPtr& clip, float volume, float pan) override {
    return Current().PlayOneShot(clip, volume, pan);
  }
  void StopAll() override { Current().StopAll(); }
  int PlayingCount() const override {
    return device_ ? device_->PlayingCount() : fallback_.PlayingCount();
  }

 private:
  AudioBackend& Current() {
    if (!device_ && !settled_ && done_.load(std::memory_order_acquire)) {
      opener_.join();
      settled_ = true;
      device_ = std::move(opened_);
      if (!device_) log::Warning("Audio: no sound device, playing silently");
    }
    return device_ ? static_cast<AudioBackend&>(*device_) : fallback_;
  }

  std::unique_ptr<SdlAudioBackend> opened_;  // written by the opener before done_
  std::atomic<bool> done_{false};
  std::thread opener_;
  bool settled_ = false;
  std::unique_ptr<SdlAudioBackend> device_;
  NullAudioBackend fallback_;
};

}  // namespace

std::unique_ptr<AudioBackend> AudioService::CreateDeviceBackend() {
  return std::make_unique<OpeningAudioBackend>();
}

}  // namespace engine
