#pragma once
// Keys of the effect-player manager's template list (numbered apart from EffectParam's).
#include <string>

namespace Effect {

enum class EffectType {
  MaterialGetting = 0,
  BridgeObjectBreak = 1,
  WallBreak = 2,
  SpinningTopCollide = 3,
  SpinningTopPlayerLevelUp = 4,
  SpinningTopComLevelUp = 5,
};

}  // namespace Effect
