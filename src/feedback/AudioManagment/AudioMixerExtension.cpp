#include "feedback/AudioManagment/AudioMixerExtension.h"

#include <cmath>

namespace Common::AudioManagment {

void AudioMixerExtension::SetLinearVolumeToMixerGroup(engine::AudioMixer& mixer,
                                                      const std::string& mixerGroupName,
                                                      float linearVolume) {
  // A negative or NaN volume is silence, not a NaN in the mixer.
  float db = linearVolume > 0 ? 20.0f * std::log10(linearVolume) : -INFINITY;
  if (!std::isfinite(db) && db < 0) db = kMinDb;
  if (std::isnan(db)) db = kMinDb;
  mixer.SetFloat(mixerGroupName, db);
}

float AudioMixerExtension::GetLinearVolumeFromMixerGroup(const engine::AudioMixer& mixer,
                                                         const std::string& mixerGroupName) {
  float db = 0;
  mixer.GetFloat(mixerGroupName, db);
  return std::pow(10.0f, db / 20.0f);
}

}  // namespace Common::AudioManagment
