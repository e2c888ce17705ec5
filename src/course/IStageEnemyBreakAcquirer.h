#pragma once
// Something that may knock enemies off a bridge (the tops). The enemy asks on entering its break
// area and every physics step while the acquirer stays; a refusal lets the acquirer bounce back.
class Enemy;

class IStageEnemyBreakAcquirer {
 public:
  virtual ~IStageEnemyBreakAcquirer() = default;
  virtual bool IsStageEnemyBreakAvailable(Enemy& enemy) = 0;
  // Called once, when the check first answers true; the acquirer pays the enemy's cost here.
  virtual void OnStageEnemyBreakAcquisition(Enemy& enemy) = 0;
};
