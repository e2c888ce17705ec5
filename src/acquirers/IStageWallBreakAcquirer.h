#pragma once
// Something that may smash walls (the tops). The wall asks every physics step while the
// acquirer's collider stays in its break area; a refusal may change the acquirer's plans.
#include "acquirers/IBreakableObstacle.h"

class IStageWallBreakAcquirer {
 public:
  virtual ~IStageWallBreakAcquirer() = default;
  virtual bool IsStageWallBreakAvailable(IBreakableObstacle& wall) = 0;
  // Called once, before the wall goes away; the acquirer pays the wall's cost here.
  virtual void OnStageWallBreakAcquisition(IBreakableObstacle& wall) = 0;
};
