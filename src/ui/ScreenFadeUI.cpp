/*
 * Copies the fade manager's progress into the canvas group each frame, and leaves the group
 * untouched while either is missing.
 */
#include "ui/ScreenFadeUI.h"

#include "ui/FadeManager.h"

void ScreenFadeUI::Awake() {
  engine::CanvasGroup* group = m_CanvasGroup.Get();
  if (!group) return;
  // Stays transparent until the first Update reads the real progress.
  group->SetAlpha(0.0f);
  group->SetBlocksRaycasts(m_IsBlockTouch);
}

void ScreenFadeUI::Update() {
  engine::CanvasGroup* group = m_CanvasGroup.Get();
  FadeManager* fade = FadeManager::Instance();
  if (!group || !fade) return;
  const float progress = fade->Progress();
  group->SetAlpha(progress);
  group->SetBlocksRaycasts(m_IsBlockTouch && progress > 0.0f);
}
