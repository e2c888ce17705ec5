#include "engine/audio/MixerLibrary.h"

#ifdef __EMSCRIPTEN__

namespace engine {
void StartLoadingMixerLibrary() {}
}  // namespace engine

#else

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <future>
#include <mutex>
#include <string>
#include <type_traits>

namespace engine {
namespace {

constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

// The functions the game calls, from the library loaded on its own (RTLD_LOCAL: its symbols
// stay out of the program's lookups). Null when it or a function is missing.
struct Mixer {
  std::string error;
  decltype(&::Mix_OpenAudio) openAudio = nullptr;
  decltype(&::Mix_CloseAudio) closeAudio = nullptr;
  decltype(&::Mix_QuerySpec) querySpec = nullptr;
  decltype(&::Mix_AllocateChannels) allocateChannels = nullptr;
  decltype(&::Mix_QuickLoad_RAW) quickLoadRaw = nullptr;
  decltype(&::Mix_FreeChunk) freeChunk = nullptr;
  decltype(&::Mix_GroupAvailable) groupAvailable = nullptr;
  decltype(&::Mix_Volume) volume = nullptr;
  decltype(&::Mix_SetPanning) setPanning = nullptr;
  decltype(&::Mix_PlayChannel) playChannel = nullptr;
  decltype(&::Mix_HaltChannel) haltChannel = nullptr;
  decltype(&::Mix_Pause) pause = nullptr;
  decltype(&::Mix_Resume) resume = nullptr;
  decltype(&::Mix_Playing) playing = nullptr;
};

Mixer Load() {
  Mixer m;
  void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    m.error = why ? why : kLibrary;
    return m;
  }
  bool all = true;
  const auto find = [&](auto& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)> >(dlsym(handle, name));
    all = all && fn != nullptr;
  };
  find(m.openAudio, "Mix_OpenAudio");
  find(m.closeAudio, "Mix_CloseAudio");
  find(m.querySpec, "Mix_QuerySpec");
  find(m.allocateChannels, "Mix_AllocateChannels");
  find(m.quickLoadRaw, "Mix_QuickLoad_RAW");
  find(m.freeChunk, "Mix_FreeChunk");
  find(m.groupAvailable, "Mix_GroupAvailable");
  find(m.volume, "Mix_Volume");
  find(m.setPanning, "Mix_SetPanning");
  find(m.playChannel, "Mix_PlayChannel");
  find(m.haltChannel, "Mix_HaltChannel");
  find(m.pause, "Mix_Pause");
  find(m.resume, "Mix_Resume");
  find(m.playing, "Mix_Playing");
  // An older library without one of them: no sound rather than a call through null.
  if (!all) {
    m = Mixer{};
    m.error = std::string(kLibrary) + " lacks a function the game uses";
  }
  return m;
}

std::mutex& StartMutex() {
  static std::mutex mutex;
  return mutex;
}
std::shared_future<Mixer>& Pending() {
  static std::shared_future<Mixer> pending;
  return pending;
}

const Mixer& Get() {
  StartLoadingMixerLibrary();
  return Pending().get();
}

}  // namespace

void StartLoadingMixerLibrary() {
  std::lock_guard<std::mutex> lock(StartMutex());
  if (!Pending().valid()) Pending() = std::async(std::launch::async, Load).share();
}

}  // namespace engine

// The mixer's functions as the audio backend calls them. Only Mix_OpenAudio can be reached
// without a library: it fails, with the loader's reason as the error, and the backend stays
// silent; the others are called only once it opened.
extern "C" {

int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
  const engine::Mixer& m = engine::Get();
  if (!m.openAudio) {
    SDL_SetError("%s", m.error.c_str());
    return -1;
  }
  return m.openAudio(frequency, format, channels, chunksize);
}
void Mix_CloseAudio(void) {
  if (const auto fn = engine::Get().closeAudio) fn();
}
int Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
  const auto fn = engine::Get().querySpec;
  return fn ? fn(frequency, format, channels) : 0;
}
int Mix_AllocateChannels(int numchans) {
  const auto fn = engine::Get().allocateChannels;
  return fn ? fn(numchans) : 0;
}
Mix_Chunk* Mix_QuickLoad_RAW(Uint8* mem, Uint32 len) {
  const auto fn = engine::Get().quickLoadRaw;
  return fn ? fn(mem, len) : nullptr;
}
void Mix_FreeChunk(Mix_Chunk* chunk) {
  if (const auto fn = engine::Get().freeChunk) fn(chunk);
}
int Mix_GroupAvailable(int tag) {
  const auto fn = engine::Get().groupAvailable;
  return fn ? fn(tag) : -1;
}
int Mix_Volume(int channel, int volume) {
  const auto fn = engine::Get().volume;
  return fn ? fn(channel, volume) : 0;
}
int Mix_SetPanning(int channel, Uint8 left, Uint8 right) {
  const auto fn = engine::Get().setPanning;
  return fn ? fn(channel, left, right) : 0;
}
int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
  const auto fn = engine::Get().playChannel;
  return fn ? fn(channel, chunk, loops) : -1;
}
int Mix_HaltChannel(int channel) {
  const auto fn = engine::Get().haltChannel;
  return fn ? fn(channel) : 0;
}
void Mix_Pause(int channel) {
  if (const auto fn = engine::Get().pause) fn(channel);
}
void Mix_Resume(int channel) {
  if (const auto fn = engine::Get().resume) fn(channel);
}
int Mix_Playing(int channel) {
  const auto fn = engine::Get().playing;
  return fn ? fn(channel) : 0;
}

}  // extern "C"

#endif
