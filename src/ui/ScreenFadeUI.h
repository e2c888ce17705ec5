#pragma once
// Draws the fade manager's progress: a full-screen canvas group whose alpha follows it, and
// which swallows touches while the screen is not clear (when authored to).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"

class ScreenFadeUI : public engine::Behaviour {
 public:
  // Authored.
  engine::Ref<engine::CanvasGroup> m_CanvasGroup;
  bool m_IsBlockTouch = false;

  void Awake() override;
  void Update() override;
};
