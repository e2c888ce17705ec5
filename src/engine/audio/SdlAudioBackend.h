#pragma once
// Sound through SDL_mixer: one chunk per clip, converted once to the device format, and a pool
// of mixing channels that grows when every channel is busy.
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SdlAudioBackend : public AudioBackend {
 public:
  // Opens the audio device; check IsOpen() (failure is logged).
  SdlAudioBackend();
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  bool IsOpen() const { return open_; }
  const char* Name() const override { return "sdl_mixer"; }
  bool PlayOneShot(const AudioClipPtr& clip, float volume, float pan) override;
  void StopAll() override;
  int PlayingCount() const override;
  int PlayLoop(const AudioClipPtr& clip, float volume) override;
  void SetLoopVolume(int id, float volume) override;
  void StopLoop(int id) override;
  void SetPaused(bool paused) override;

 private:
  struct Chunk;
  Chunk* ChunkFor(const AudioClipPtr& clip);
  int FreeChannel();

  bool open_ = false;
  int frequency_ = 0;
  unsigned short format_ = 0;
  int channels_ = 0;
  int mixChannels_ = 0;
  // Keyed by clip; holding the clip keeps the pointer key from being reused.
  std::map<const AudioClip*, std::unique_ptr<Chunk>> chunks_;
};

}  // namespace engine
