/*
 * Stops, clears and restarts a list of emitters together, skipping references that resolve to
 * null.
 */
#include "feedback/ParticlePlayer.h"

void ParticlePlayer::Stop() {
  for (const auto& ref : _particleList) {
    if (engine::ParticleEmitter* e = ref.Get()) {
      e->Stop(true);
      e->Clear();
    }
  }
}

void ParticlePlayer::Play() {
  Stop();
  for (const auto& ref : _particleList)
    if (engine::ParticleEmitter* e = ref.Get()) e->Play();
}
