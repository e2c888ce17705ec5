#pragma once
// The goal's trigger volume: reports every top whose own collider enters it.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace SpinningTop {
class SpinningTopBase;
}

class StageSectionGoalArea : public engine::Behaviour {
 public:
  engine::Event<SpinningTop::SpinningTopBase&> OnHitEvent;

  void OnTriggerEnter(engine::Collider& other) override;
};
