#pragma once
// Plays clips on its object. One-shots overlap each other; the source volume scales them all.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

class World;

class AudioSource : public Behaviour {
 public:
  float Volume() const { return volume_; }
  void SetVolume(float v);
  bool Mute() const { return mute_; }
  void SetMute(bool m) { mute_ = m; }
  // Mixer group the sound goes through ("SE", "BGM"...); empty: straight to the output.
  const std::string& OutputGroup() const { return outputGroup_; }
  void SetOutputGroup(std::string group) { outputGroup_ = std::move(group); }
  // 0: heard the same everywhere; 1: fades and pans with distance from the listener.
  float SpatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float b);

  // Plays `clip` once at volume x `volumeScale`, over anything this source is already playing.
  // Nothing happens for a null clip, a muted or disabled source, or a world without sound.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
  // Plays `clip` once at a world point, fully positional, with no source object left behind.
  static void PlayClipAtPoint(World& world, const AudioClipPtr& clip, const Vec3& position,
                              float volume = 1.0f);

  // Distance beyond which a positional sound is silent; inside 1 unit it is at full volume.
  static constexpr float kMaxDistance = 50.0f;

 private:
  float volume_ = 1.0f;
  bool mute_ = false;
  float spatialBlend_ = 0.0f;
  std::string outputGroup_;
};

}  // namespace engine
