#include "ui/ButtonController.h"

#include "ui/ButtonManager.h"

void ButtonController::Awake() {
  m_ButtonManager.Reset(ButtonManager::Instance());
}

void ButtonController::OnPointerDown(const engine::PointerEventData&) {
  if (!IsButtonEnable()) return;
  ++m_TouchCount;
  ButtonManager* manager = m_ButtonManager.Get();
  if (!manager || manager->ActiveButton()) return;
  manager->SetActiveButton(this);
  if (m_TouchCount > 1) return;
  OnPointerDownAction.Raise();
}

void ButtonController::OnPointerExit(const engine::PointerEventData&) {
  EndPress(OnPointerExitAction);
}

void ButtonController::OnPointerClick(const engine::PointerEventData&) {
  EndPress(OnPointerClickAction);
}

void ButtonController::OnDisable() {
  EndPress(OnPointerExitAction);
}

void ButtonController::EndPress(engine::Event<>& callback) {
  if (m_TouchCount <= 0) return;
  // A press that began while the button was on still ends after it was switched off, silently;
  // otherwise the button would keep the scene's press forever and every other button with it.
  const bool enabled = IsButtonEnable();
  --m_TouchCount;
  ButtonManager* manager = m_ButtonManager.Get();
  if (!manager || manager->ActiveButton() != this || m_TouchCount > 0) return;
  if (enabled) callback.Raise();
  manager->SetActiveButton(nullptr);
}
