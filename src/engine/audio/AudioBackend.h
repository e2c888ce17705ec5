#pragma once
// Where sounds end up: the sound card (SDL_mixer) or nowhere (null backend, which records what
// it was asked to play so that tests can check it).
#include <cstdint>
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
  // Plays the clip over and over until stopped; an id for the other loop calls, or -1.
  virtual int PlayLoop(const AudioClipPtr& clip, float volume) = 0;
  virtual void SetLoopVolume(int id, float volume) = 0;
  virtual void StopLoop(int id) = 0;
  // Holds every sound where it is (a paused game), or lets them go on.
  virtual void SetPaused(bool paused) = 0;
  // Once a frame: a backend waiting for its device may take it now.
  virtual void Update() {}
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
  // Only the latest plays are kept, so a long headless run does not grow without end.
  static constexpr size_t kMaxRecorded = 1024;

  NullAudioBackend() { played_.reserve(kMaxRecorded); }
  const char* Name() const override { return "null"; }
  bool PlayOneShot(const AudioClipPtr& clip, float volume, float pan) override {
    if (!clip) return false;
    // No copy of the name: a headless race plays sounds every step without touching the heap.
    if (played_.size() == kMaxRecorded)
      played_.erase(played_.begin(), played_.begin() + kMaxRecorded / 2);
    played_.push_back({clip->Name(), volume, pan, clip->Length(), clip});
    ++totalPlayed_;
    return true;
  }
  void StopAll() override {}
  int PlayingCount() const override { return 0; }
  struct Loop {
    AudioClipPtr clip;  // null once stopped
    float volume = 0;
  };
  int PlayLoop(const AudioClipPtr& clip, float volume) override {
    if (!clip) return -1;
    loops_.push_back({clip, volume});
    return static_cast<int>(loops_.size()) - 1;
  }
  void SetLoopVolume(int id, float volume) override {
    if (id >= 0 && id < static_cast<int>(loops_.size())) loops_[id].volume = volume;
  }
  void StopLoop(int id) override {
    if (id >= 0 && id < static_cast<int>(loops_.size())) loops_[id].clip.reset();
  }
  void SetPaused(bool paused) override { paused_ = paused; }
  bool Paused() const { return paused_; }
  // Every loop started, by id; stopped ones have no clip.
  const std::vector<Loop>& Loops() const { return loops_; }
  int PlayingLoopCount() const {
    int n = 0;
    for (const Loop& l : loops_) n += l.clip ? 1 : 0;
    return n;
  }

  // The latest plays, oldest first (at most kMaxRecorded).
  const std::vector<Played>& PlayedSounds() const { return played_; }
  // Every play since the start or the last ClearPlayed.
  int64_t TotalPlayed() const { return totalPlayed_; }
  void ClearPlayed() {
    played_.clear();
    totalPlayed_ = 0;
  }

 private:
  std::vector<Played> played_;
  int64_t totalPlayed_ = 0;
  std::vector<Loop> loops_;
  bool paused_ = false;
};

}  // namespace engine
