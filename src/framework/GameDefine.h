#pragma once
// Holder of the enumeration shared by the whole game.
#include <cstdint>

class GameDefine {
 public:
  // Names a racer; also indexes the per-racer lists of the stage settings.
  enum class BridgePasser : int32_t { Player = 0, Com1 = 1 };
};
