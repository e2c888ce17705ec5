#include "engine/audio/AudioService.h"

#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<AudioBackend> AudioService::CreateDeviceBackend() {
  auto sdl = std::make_unique<SdlAudioBackend>();
  if (sdl->IsOpen()) return sdl;
  log::Warning("Audio: no sound device, playing silently");
  return std::make_unique<NullAudioBackend>();
}

}  // namespace engine
