#pragma once
// Something that may knock enemies off a bridge (the tops). The enemy asks on entering its break
// area and every physics step while the acquirer stays; a refusal lets the acquirer bounce back.
#include "acquirers/IBreakableObstacle.h"

class IStageEnemyBreakAcquirer {
 public:
  virtual ~IStageEnemyBreakAcquirer() = default;
  virtual bool IsStageEnemyBreakAvailable(IBreakableObstacle& enemy) = 0;
  // Called once, when the check first answers true; the acquirer pays the enemy's cost here.
  virtual void OnStageEnemyBreakAcquisition(IBreakableObstacle& enemy) = 0;
};
