#pragma once
// The ears of the scene (normally on the camera): sounds played at a world point fade with
// distance from it and pan by which side of it they are.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
