#include "feedback/AudioManagment/AudioMixerExtension.h"

#include <cmath>

namespace Common::AudioManagment {

void AudioMixerExtension::SetLinearVolumeToMixerGroup(engine::AudioMixer& mixer,
                                                      const std::string& mixerGroupName,
                                                      float linearVolume) {
  // 0 would be minus infinity; a negative or NaN volume is silence too, not a NaN in the mixer.
  const float db = linearVolume > 0 ? 20.0f * std::log10(linearVolume) : kMinDb;
  mixer.SetFloat(mixerGroupName, db);
}

float AudioMixerExtension::GetLinearVolumeFromMixerGroup(const engine::AudioMixer& mixer,
                                                         const std::string& mixerGroupName) {
  float db = 0;
  mixer.GetFloat(mixerGroupName, db);
  return std::pow(10.0f, db / 20.0f);
}

}  // namespace Common::AudioManagment
