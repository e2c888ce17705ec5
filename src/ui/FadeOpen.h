#pragma once
// Uncovers the screen when its scene starts.
#include "engine/core/Component.h"

class FadeOpen : public engine::Behaviour {
 public:
  void Start() override;
};
