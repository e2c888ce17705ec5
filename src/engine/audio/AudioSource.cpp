/*
 * Works out how loud and how far to one side a sound is, then hands it to the world's audio
 * backend. Gain and pan are fixed when the play starts, so later moves of source or listener do
 * not change a sound already playing.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioService.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {

struct Placement {
  float gain = 1;
  float pan = 0;
};

// Linear fade from 1 unit to kMaxDistance, pan by the side of the listener the sound is on.
Placement Place(World& world, const Vec3& position) {
  const auto& listeners = world.Registered<AudioListener>();
  const AudioListener* listener = listeners.empty() ? nullptr : listeners.front();
  // Without an enabled listener the default placement applies: full gain, centred. Only the first
  // registered listener is considered.
  if (!listener || !listener->IsActiveAndEnabled()) return {};
  const Transform& t = listener->GetTransform();
  const Vec3 offset = position - t.Position();
  const float distance = glm::length(offset);
  Placement p;
  // At 25.5 units this is 1 - 24.5 / 49 = 0.5; the clamp holds it at 1 inside one unit and at 0
  // past kMaxDistance.
  p.gain = std::clamp(1.0f - (distance - 1.0f) / (AudioSource::kMaxDistance - 1.0f), 0.0f, 1.0f);
  // Almost on top of the listener there is no usable direction, and the division could blow up, so
  // pan stays 0.
  if (distance > 1e-4f) p.pan = std::clamp(glm::dot(offset / distance, t.Right()), -1.0f, 1.0f);
  return p;
}

}  // namespace

void AudioListener::OnEnable() {
  GetWorld().Register(this);
}
void AudioListener::OnDisable() {
  GetWorld().Unregister(this);
}

void AudioSource::SetVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
}
void AudioSource::SetSpatialBlend(float b) {
  spatialBlend_ = std::clamp(b, 0.0f, 1.0f);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!clip || mute_ || !IsActiveAndEnabled()) return;
  auto* service = GetWorld().GetService<AudioService>();
  if (!service || !service->Audible()) return;
  float gain = volume_ * std::max(volumeScale, 0.0f);
  if (!outputGroup_.empty()) gain *= service->Mixer()->GroupGain(outputGroup_);
  float pan = 0;
  if (spatialBlend_ > 0) {
    const Placement p = Place(GetWorld(), GetTransform().Position());
    // Blends between no fading and full fading: a placement gain of 0.2 at blend 0.5 gives 0.6.
    gain *= 1.0f + (p.gain - 1.0f) * spatialBlend_;
    pan = p.pan * spatialBlend_;
  }
  service->Backend().PlayOneShot(clip, gain, pan);
}

// There is no source here, so no mute flag or output group applies; only the given volume and the
// placement scale the sound.
void AudioSource::PlayClipAtPoint(World& world, const AudioClipPtr& clip, const Vec3& position,
                                  float volume) {
  if (!clip) return;
  auto* service = world.GetService<AudioService>();
  if (!service || !service->Audible()) return;
  const Placement p = Place(world, position);
  service->Backend().PlayOneShot(clip, std::clamp(volume, 0.0f, 1.0f) * p.gain, p.pan);
}

}  // namespace engine
