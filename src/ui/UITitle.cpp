#include "ui/UITitle.h"

#include "input/TouchController.h"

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

void UITitle::Update() {
  if (isClicked_ || !(m_DragStartDistance > 0.0f)) return;
  const engine::Button* button = m_Button.Get();
  if (!button || !button->IsPressed() || !button->IsInteractable()) return;
  const auto* touch = Common::TouchManagment::TouchController::Instance();
  if (touch && glm::length(touch->GetSwipeDirection()) >= m_DragStartDistance) OnClick();
}
