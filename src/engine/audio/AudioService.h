#pragma once
// The world's sound output: one backend and one mixer. Without this service in the world every
// play request is silently dropped (headless runs that do not ask for sound).
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Service.h"

namespace engine {

class AudioService : public Service {
 public:
  explicit AudioService(std::unique_ptr<AudioBackend> backend,
                        AudioMixerPtr mixer = AudioMixer::CreateDefault())
      : backend_(std::move(backend)), mixer_(std::move(mixer)) {}

  // The sound card through SDL_mixer, opened in the background; silent (with a warning) when it
  // cannot open.
  static std::unique_ptr<AudioBackend> CreateDeviceBackend();

  AudioBackend& Backend() { return *backend_; }
  const AudioMixerPtr& Mixer() const { return mixer_; }

  // The player switched sound off: nothing new is played, and the music stops.
  bool Muted() const { return muted_; }
  void SetMuted(bool muted) { muted_ = muted; }
  // A paused game: every sound holds, and nothing new starts until it goes on.
  bool Paused() const { return paused_; }
  void SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    backend_->SetPaused(paused);
  }
  // Whether a new sound may be heard now.
  bool Audible() const { return !muted_ && !paused_; }

  void EndFrame(World&) override { backend_->Update(); }

 private:
  bool muted_ = false;
  bool paused_ = false;
  std::unique_ptr<AudioBackend> backend_;
  AudioMixerPtr mixer_;
};

}  // namespace engine
