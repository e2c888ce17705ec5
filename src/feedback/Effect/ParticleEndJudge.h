#pragma once
// Sits next to one emitter and tells its listeners when that emitter has stopped.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Effect {

class ParticleEndJudge : public engine::Behaviour {
 public:
  // An id unique to this judge: its instance id.
  void Init() { _id = InstanceId(); }
  int64_t Id() const { return _id; }

  engine::Event<ParticleEndJudge&> OnEndEvent;

  void OnParticleSystemStopped() override {
    if (OnEndEvent.HasListeners()) OnEndEvent.Raise(*this);
  }

 private:
  int64_t _id = 0;
};

}  // namespace Effect
