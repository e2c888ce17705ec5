#pragma once
// Plays the button sound when its button is clicked.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

class UIButtonSound : public engine::Behaviour {
 public:
  // Authored.
  engine::Ref<engine::Button> m_Button;

  void Start() override;
  void OnDestroy() override;

 private:
  engine::EventHandle m_Handle = 0;
  bool m_Subscribed = false;
};

// Puts a UIButtonSound on the button's own object.
UIButtonSound* AddButtonSound(engine::Button& button);
