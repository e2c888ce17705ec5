#pragma once
// Shows the level labels of the next few obstacles on the player's own bridges, the nearest
// first, and hides the rest: labels of the whole course down to the horizon would stack into an
// unreadable cluster. Each shown label says whether the player's top can smash it now.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class IBridgeObject;
class Stage;

class ObstacleLabelFocus : public engine::Behaviour {
 public:
  // Authored.
  engine::Ref<Stage> m_Stage;
  // How many labels show at once.
  int m_ShownCount = 3;
  // An obstacle stays "next" until the top is this far past its foot (world units).
  float m_PassedMargin = 0.5f;

  // Before the label layout arranges what shows (its late step).
  void Update() override;

 private:
  struct Ahead {
    float z = 0;
    IBridgeObject* object = nullptr;
  };
  std::vector<Ahead> m_Ahead;
};
