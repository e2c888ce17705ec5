#pragma once
// Mixer volumes as the player sees them (0..1) against the decibels the mixer stores.
#include <string>

#include "engine/audio/AudioMixer.h"

namespace Common::AudioManagment {

class AudioMixerExtension {
 public:
  // Decibels below which the mixer is silent; 0 linear maps here instead of minus infinity.
  static constexpr float kMinDb = -96.0f;

  static void SetLinearVolumeToMixerGroup(engine::AudioMixer& mixer,
                                          const std::string& mixerGroupName, float linearVolume);
  // 1 (0 dB) when the mixer has no such parameter.
  static float GetLinearVolumeFromMixerGroup(const engine::AudioMixer& mixer,
                                             const std::string& mixerGroupName);
};

}  // namespace Common::AudioManagment
