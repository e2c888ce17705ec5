#pragma once
// The player's controller: hands the touch controller's drag, and the dpi it is measured at, to
// the racing top on its object through the top's control record. It is added before the top, so
// the top steers by this frame's drag.
#include "engine/core/Component.h"

namespace SpinningTop {

class TouchRacerControl : public engine::Behaviour {
 public:
  void Update() override;
};

}  // namespace SpinningTop
