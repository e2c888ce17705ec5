#include "engine/audio/AudioService.h"

#include <SDL.h>

#include <atomic>
#include <thread>
#include <vector>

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
          // SDL keeps its error text per thread and frees it only for threads of its own.
          SDL_TLSCleanup();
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
  // Loops outlive the switch to the device: one started before it opened goes on there.
  int PlayLoop(const AudioClipPtr& clip, float volume) override {
    AudioBackend& backend = Current();
    const int id = backend.PlayLoop(clip, volume);
    if (id < 0) return -1;
    loops_.push_back({clip, volume, id, device_ != nullptr});
    return static_cast<int>(loops_.size()) - 1;
  }
  void SetLoopVolume(int loop, float volume) override {
    if (loop < 0 || loop >= static_cast<int>(loops_.size()) || !loops_[loop].clip) return;
    Current();
    Loop& l = loops_[loop];
    l.volume = volume;
    BackendOf(l).SetLoopVolume(l.id, volume);
  }
  void StopLoop(int loop) override {
    if (loop < 0 || loop >= static_cast<int>(loops_.size()) || !loops_[loop].clip) return;
    Current();
    Loop& l = loops_[loop];
    BackendOf(l).StopLoop(l.id);
    l.clip.reset();
  }
  void SetPaused(bool paused) override {
    paused_ = paused;
    Current().SetPaused(paused);
  }

 private:
  struct Loop {
    AudioClipPtr clip;  // null once stopped
    float volume = 0;
    int id = -1;
    bool onDevice = false;
  };
  AudioBackend& BackendOf(const Loop& l) {
    return l.onDevice && device_ ? static_cast<AudioBackend&>(*device_) : fallback_;
  }

  AudioBackend& Current() {
    if (!device_ && !settled_ && done_.load(std::memory_order_acquire)) {
      opener_.join();
      settled_ = true;
      device_ = std::move(opened_);
      if (!device_) log::Warning("Audio: no sound device, playing silently");
      if (device_) {
        if (paused_) device_->SetPaused(true);
        for (Loop& l : loops_) {
          if (!l.clip || l.onDevice) continue;
          fallback_.StopLoop(l.id);
          l.id = device_->PlayLoop(l.clip, l.volume);
          l.onDevice = true;
        }
      }
    }
    return device_ ? static_cast<AudioBackend&>(*device_) : fallback_;
  }

  std::vector<Loop> loops_;
  bool paused_ = false;

  std::unique_ptr<SdlAudioBackend> opened_;  // written by the opener before done_
  std::atomic<bool> done_{false};
  std::thread opener_;
  bool settled_ = false;
  std::unique_ptr<SdlAudioBackend> device_;
  NullAudioBackend fallback_;
};

}  // namespace

std::unique_ptr<AudioBackend> AudioService::CreateDeviceBackend() {
#ifdef __EMSCRIPTEN__
  // The browser build has no threads, and opening the page's audio takes no time.
  auto sdl = std::make_unique<SdlAudioBackend>();
  if (sdl->IsOpen()) return sdl;
  log::Warning("Audio: no sound device, playing silently");
  return std::make_unique<NullAudioBackend>();
#else
  return std::make_unique<OpeningAudioBackend>();
#endif
}

}  // namespace engine
