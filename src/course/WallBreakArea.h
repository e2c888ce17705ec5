#pragma once
// The trigger volume in front of a wall: every physics step an acquirer's own collider stays
// inside, it asks the wall to be smashed.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class IStageWallBreakAcquirer;

class WallBreakArea : public engine::Behaviour {
 public:
  engine::Event<IStageWallBreakAcquirer&> ApproachEvent;

  void OnTriggerStay(engine::Collider& other) override;
};
