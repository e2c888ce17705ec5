/*
 * Plays clips on SDL_mixer channels. The constructor opens the device and reads back the format it
 * got; a play call then fetches the clip's converted data from ChunkFor, takes a channel from
 * FreeChannel, and sets volume and panning before the sound starts. A loop is known by its channel
 * number, which the volume and stop calls take. While the device is closed, calls do nothing or
 * report failure.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 64;
}  // namespace

struct SdlAudioBackend::Chunk {
  AudioClipPtr clip;
  std::vector<uint8_t> data;  // device-format PCM; Mix_QuickLoad_RAW does not copy it
  Mix_Chunk* chunk = nullptr;
  // Runs before data and clip are destroyed, so the mixer drops the chunk while its samples still
  // exist.
  ~Chunk() {
    if (chunk) Mix_FreeChunk(chunk);
  }
};

SdlAudioBackend::SdlAudioBackend() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::Warning("Audio: SDL audio init failed: {0}", SDL_GetError());
    return;
  }
#ifdef __EMSCRIPTEN__
  // The clips are made at 22050 Hz: mixed at that rate, SDL converts the mix as it plays, where
  // converting every clip to the page's rate up front held a slow phone's first frame back (the
  // music loop alone took half a second at 4x throttling). The same 23 ms a buffer.
  const int failed = Mix_OpenAudioDevice(22050, AUDIO_S16SYS, 2, 512, nullptr, 0);
#else
  const int failed = Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024);
#endif
  if (failed != 0) {
    log::Warning("Audio: Mix_OpenAudio failed: {0}", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // The device may open with another rate or channel count than asked for, so ChunkFor converts to
  // what is reported here.
  Mix_QuerySpec(&frequency_, &format_, &channels_);
  mixChannels_ = Mix_AllocateChannels(kInitialChannels);
  open_ = true;
}

SdlAudioBackend::~SdlAudioBackend() {
  if (!open_) return;
  // The order matters: ~Chunk calls Mix_FreeChunk, so the chunks must go while the mixer is still
  // open, not with the members after this body.
  Mix_HaltChannel(-1);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlAudioBackend::Chunk* SdlAudioBackend::ChunkFor(const AudioClipPtr& clip) {
  auto it = chunks_.find(clip.get());
  if (it != chunks_.end()) return it->second.get();

  auto c = std::make_unique<Chunk>();
  c->clip = clip;
  const auto& samples = clip->Samples();
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip->SampleRate(), format_,
                        static_cast<Uint8>(channels_), frequency_) < 0) {
    log::Error("Audio: cannot convert clip {0}: {1}", clip->Name(), SDL_GetError());
    return nullptr;
  }
  const int bytes = static_cast<int>(samples.size() * sizeof(int16_t));
  // SDL converts in place, so the buffer needs room to grow: 100 mono samples at 22050 Hz are 200
  // bytes, but about 800 as 44100 Hz 16-bit stereo.
  c->data.resize(static_cast<size_t>(bytes) * std::max(cvt.len_mult, 1));
  if (bytes > 0) std::memcpy(c->data.data(), samples.data(), bytes);
  cvt.buf = c->data.data();
  cvt.len = bytes;
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    log::Error("Audio: cannot convert clip {0}: {1}", clip->Name(), SDL_GetError());
    return nullptr;
  }
  const int outBytes = cvt.needed ? cvt.len_cvt : bytes;
  c->data.resize(static_cast<size_t>(outBytes));
  // The chunk points into data, which has its final size by now and must not be resized later.
  c->chunk = Mix_QuickLoad_RAW(c->data.data(), static_cast<Uint32>(c->data.size()));
  if (!c->chunk) {
    log::Error("Audio: cannot load clip {0}: {1}", clip->Name(), Mix_GetError());
    return nullptr;
  }
  Chunk* raw = c.get();
  chunks_.emplace(clip.get(), std::move(c));
  return raw;
}

// Takes any idle channel. When there is none the pool doubles, 16 to 32 to 64, and the first new
// channel has the old count as its number; at 64 the answer is -1.
int SdlAudioBackend::FreeChannel() {
  int channel = Mix_GroupAvailable(-1);
  if (channel < 0 && mixChannels_ < kMaxChannels) {
    const int before = mixChannels_;
    mixChannels_ = Mix_AllocateChannels(std::min(mixChannels_ * 2, kMaxChannels));
    channel = before < mixChannels_ ? before : -1;
  }
  return channel;
}

namespace {
int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

bool SdlAudioBackend::PlayOneShot(const AudioClipPtr& clip, float volume, float pan) {
  if (!open_ || !clip || clip->Samples().empty()) return false;
  Chunk* c = ChunkFor(clip);
  if (!c) return false;
  const int channel = FreeChannel();
  if (channel < 0) return false;  // every channel busy: drop it rather than cut another sound
  Mix_Volume(channel, MixVolume(volume));
  const float p = std::clamp(pan, -1.0f, 1.0f);
  // Only the far side is lowered: pan 0.5 gives left 128 and right 255, pan -1 gives left 255 and
  // right 0.
  const auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - p)));
  const auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + p)));
  Mix_SetPanning(channel, left, right);
  return Mix_PlayChannel(channel, c->chunk, 0) >= 0;
}

int SdlAudioBackend::PlayLoop(const AudioClipPtr& clip, float volume) {
  if (!open_ || !clip || clip->Samples().empty()) return -1;
  Chunk* c = ChunkFor(clip);
  if (!c) return -1;
  const int channel = FreeChannel();
  if (channel < 0) return -1;
  Mix_Volume(channel, MixVolume(volume));
  Mix_SetPanning(channel, 255, 255);
  // The returned channel is the loop's id, good only while the loop plays: FreeChannel may hand a
  // halted channel to another sound.
  return Mix_PlayChannel(channel, c->chunk, -1);
}

void SdlAudioBackend::SetLoopVolume(int id, float volume) {
  if (open_ && id >= 0) Mix_Volume(id, MixVolume(volume));
}

void SdlAudioBackend::StopLoop(int id) {
  if (open_ && id >= 0) Mix_HaltChannel(id);
}

void SdlAudioBackend::SetPaused(bool paused) {
  if (!open_) return;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

void SdlAudioBackend::StopAll() {
  if (open_) Mix_HaltChannel(-1);
}

// Paused channels count as playing.
int SdlAudioBackend::PlayingCount() const {
  return open_ ? Mix_Playing(-1) : 0;
}

}  // namespace engine
