#include "ui/UITitle.h"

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
