#pragma once
// The racing tops by the racer they belong to. The stage builds and holds them; its sections
// and bridges are handed the map, so nothing below the stage reaches back up for it.
#include <map>

#include "framework/GameDefine.h"

namespace SpinningTop {
class SpinningTopBase;
}  // namespace SpinningTop

using SpinningTopMap = std::map<GameDefine::BridgePasser, SpinningTop::SpinningTopBase*>;
