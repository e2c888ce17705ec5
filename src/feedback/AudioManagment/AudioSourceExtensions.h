/*
 * Sets an audio source's volume by passing the given value straight through.
 */
#pragma once
#include "engine/audio/AudioSource.h"

namespace Common::AudioManagment {

class AudioSourceExtensions {
 public:
  static void SetVolume(engine::AudioSource& source, float volume) { source.SetVolume(volume); }
};

}  // namespace Common::AudioManagment
