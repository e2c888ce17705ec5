#pragma once
// Where sounds end up: the sound card (SDL_mixer) or nowhere (null backend, which records what
// it was asked to play so that tests can check it).
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* Name() const = 0;
  // Plays the clip once from the start, over whatever is playing. `volume` 0..1, `pan` -1 (left)
  // to 1 (right). False when it could not be played.
  virtual bool PlayOneShot(const AudioClipPtr& clip, float volume, float pan) = 0;
  virtual void StopAll() = 0;
  // Sounds still audible.
  virtual int PlayingCount() const = 0;
};

class NullAudioBackend : public AudioBackend {
 public:
  struct Played {
    std::string_view clip;  // the clip's name; `source` keeps it alive
    float volume;
    float pan;
    float length;
    AudioClipPtr source;
  };
  NullAudioBackend() { played_.reserve(256); }
  const char* Name() const override { return "null"; }
  bool PlayOneShot(const AudioClipPtr& clip, float volume, float pan) override {
    if (!clip) return false;
    // No copy of the name: a headless race plays sounds every step without touching the heap.
    played_.push_back({clip->Name(), volume, pan, clip->Length(), clip});
    return true;
  }
  void StopAll() override {}
  int PlayingCount() const override { return 0; }

  const std::vector<Played>& PlayedSounds() const { return played_; }
  void ClearPlayed() { played_.clear(); }

 private:
  std::vector<Played> played_;
};

}  // namespace engine
