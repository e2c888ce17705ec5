#include "engine/audio/AudioService.h"

#include <SDL.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/platform/WebPlatform.h"

namespace engine {

namespace {

// Plays silently until the sound card can be had, then on it; with no device at all it plays
// silently for good, as the null backend does. Sounds asked for before the device is open are not
// heard; loops outlive the switch: one started before it goes on there.
class OpeningAudioBackend : public AudioBackend {
 public:
  OpeningAudioBackend() = default;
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

 protected:
  // True once it is known whether there is a device; `device` then holds it, if there is one.
  virtual bool Settle(std::unique_ptr<SdlAudioBackend>& device) = 0;

  AudioBackend& Current() {
    if (!device_ && !settled_ && Settle(device_)) {
      settled_ = true;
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

  std::vector<Loop> loops_;
  bool paused_ = false;
  bool settled_ = false;
  std::unique_ptr<SdlAudioBackend> device_;
  NullAudioBackend fallback_;
};

#ifdef __EMSCRIPTEN__
// A page may not start sound before the player's first tap or key, and making the page's audio
// costs a slow phone a third of a second of its start: the device opens on the first frame after
// that gesture.
class GestureAudioBackend : public OpeningAudioBackend {
 public:
  void Update() override { Current(); }

 protected:
  bool Settle(std::unique_ptr<SdlAudioBackend>& device) override {
    if (!web::HadUserGesture()) return false;
    auto sdl = std::make_unique<SdlAudioBackend>();
    if (sdl->IsOpen()) device = std::move(sdl);
    return true;
  }
};
#else
// Opens the sound card on a thread of its own: with no device the probing takes a good tenth of
// a second, which the title has better use for.
class ThreadAudioBackend : public OpeningAudioBackend {
 public:
  ThreadAudioBackend()
      : opener_([this] {
          auto sdl = std::make_unique<SdlAudioBackend>();
          if (sdl->IsOpen()) opened_ = std::move(sdl);
          // SDL keeps its error text per thread and frees it only for threads of its own.
          SDL_TLSCleanup();
          done_.store(true, std::memory_order_release);
        }) {}
  ~ThreadAudioBackend() override {
    if (opener_.joinable()) opener_.join();
  }

 protected:
  bool Settle(std::unique_ptr<SdlAudioBackend>& device) override {
    if (!done_.load(std::memory_order_acquire)) return false;
    opener_.join();
    device = std::move(opened_);
    return true;
  }

 private:
  std::unique_ptr<SdlAudioBackend> opened_;  // written by the opener before done_
  std::atomic<bool> done_{false};
  std::thread opener_;
};
#endif

}  // namespace

std::unique_ptr<AudioBackend> AudioService::CreateDeviceBackend() {
#ifdef __EMSCRIPTEN__
  return std::make_unique<GestureAudioBackend>();
#else
  return std::make_unique<ThreadAudioBackend>();
#endif
}

}  // namespace engine
