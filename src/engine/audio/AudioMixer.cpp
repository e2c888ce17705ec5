/*
 * Turns decibel settings into the linear gain a sound is multiplied by. Parameters and groups live
 * in two separate maps joined only by name, so GroupGain looks each parameter up afresh and a
 * change through SetFloat counts from the next sound that asks.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

namespace engine {

std::shared_ptr<AudioMixer> AudioMixer::CreateDefault() {
  auto m = std::make_shared<AudioMixer>();
  m->ExposeParameter("MasterVolume", 0);
  m->ExposeParameter("SEVolume", 0);
  m->ExposeParameter("BGMVolume", 0);
  m->AddGroup("Master", "MasterVolume");
  m->AddGroup("SE", "SEVolume", "Master");
  m->AddGroup("BGM", "BGMVolume", "Master");
  return m;
}

void AudioMixer::AddGroup(std::string name, std::string volumeParameter, std::string parent) {
  groups_[std::move(name)] = {std::move(volumeParameter), std::move(parent)};
}

bool AudioMixer::SetFloat(const std::string& name, float db) {
  auto it = params_.find(name);
  if (it == params_.end()) return false;
  it->second = db;
  return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& out) const {
  auto it = params_.find(name);
  if (it == params_.end()) return false;
  out = it->second;
  return true;
}

// Multiplies the gains from the group up to its root. With SE at -20 dB and Master at -6 dB the
// result is 0.1 x 0.501, about 0.05.
float AudioMixer::GroupGain(const std::string& group) const {
  float gain = 1.0f;
  std::string_view name = group;
  // Depth bound guards against a group listed as its own ancestor.
  for (int depth = 0; depth < 16 && !name.empty(); ++depth) {
    auto g = groups_.find(name);
    if (g == groups_.end()) break;
    float db = 0;
    // At or below kSilentDb the gain is exactly 0, not the 0.0001 the formula gives; a group whose
    // parameter is not exposed counts as 1.
    if (GetFloat(g->second.volumeParameter, db))
      gain *= db <= kSilentDb ? 0.0f : std::pow(10.0f, db / 20.0f);
    name = g->second.parent;
  }
  return gain;
}

}  // namespace engine
