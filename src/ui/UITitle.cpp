/*
 * Turns a tap, an early press or a long enough drag into one start of the fade-out. Until DoShow
 * runs, Update only records presses; afterwards it watches for drags while the button's own event
 * handles taps. All three routes end in OnClick, whose isClicked_ flag keeps the early press and
 * the drag from firing again.
 */
#include "ui/UITitle.h"

#include "engine/core/SceneObject.h"
#include "engine/input/InputService.h"
#include "input/TouchController.h"

namespace {
bool PointerDown() {
  const engine::InputService* input = engine::InputService::Find();
  return input &&
         (input->TouchCount() > 0 || input->GetMouseButton() || input->GetMouseButtonDown());
}
}  // namespace

void UITitle::Awake() {
  if (auto* button = m_Button.Get()) clickHandle_ = button->onClick.Add([this] { OnClick(); });
}

void UITitle::OnDestroy() {
  if (auto* button = m_Button.Get()) button->onClick.Remove(clickHandle_);
}

void UITitle::OnClick() {
  isClicked_ = true;
  if (auto* button = m_Button.Get()) button->SetInteractable(false);
  FadeOut();
}

bool UITitle::TakesPresses() const {
  if (isClicked_) return false;
  if (!shown_) return true;
  const engine::Button* button = m_Button.Get();
  return button && button->IsInteractable() && button->Owner().ActiveInHierarchy();
}

void UITitle::DoShow() {
  shown_ = true;
  if (pressedEarly_ && !isClicked_) OnClick();
}

void UITitle::Update() {
  if (!shown_) {
    // Latched, so a press already lifted before the screen shows still counts.
    pressedEarly_ = pressedEarly_ || PointerDown();
    return;
  }
  // Written as a negated comparison so that a NaN distance also turns dragging off.
  if (isClicked_ || !(m_DragStartDistance > 0.0f)) return;
  const engine::Button* button = m_Button.Get();
  if (!button || !button->IsPressed() || !button->IsInteractable()) return;
  const auto* touch = Common::TouchManagment::TouchController::Instance();
  if (touch && glm::length(touch->GetDragVector()) >= m_DragStartDistance) OnClick();
}
