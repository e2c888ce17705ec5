#pragma once
// Something that may smash walls (the tops). The wall asks every physics step while the
// acquirer's collider stays in its break area; a refusal may change the acquirer's plans.
class Wall;

class IStageWallBreakAcquirer {
 public:
  virtual ~IStageWallBreakAcquirer() = default;
  virtual bool IsStageWallBreakAvailable(Wall& wall) = 0;
  // Called once, before the wall goes away; the acquirer pays the wall's cost here.
  virtual void OnStageWallBreakAcquisition(Wall& wall) = 0;
};
