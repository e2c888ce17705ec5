#pragma once
// Restarts or stops a fixed set of emitters together (the win screen's celebration).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleEmitter.h"

class ParticlePlayer : public engine::Behaviour {
 public:
  // Authored.
  std::vector<engine::Ref<engine::ParticleEmitter>> _particleList;

  // Stops everything, then plays each emitter from the start, in list order.
  void Play();
  // Stops emitting (children included) and clears the particles.
  void Stop();
};
