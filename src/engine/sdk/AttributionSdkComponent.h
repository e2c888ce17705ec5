#pragma once
// The attribution SDK's own component: it starts the SDK before its first frame. The boot
// scene keeps its object alive across scene loads.
#include "engine/core/Component.h"

namespace engine {

class AttributionSdkComponent : public Behaviour {
 protected:
  void Start() override;
};

}  // namespace engine
