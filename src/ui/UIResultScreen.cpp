#include "ui/UIResultScreen.h"

#include "engine/core/SceneObject.h"
#include "util/ComponentExtension.h"

void UIResultScreen::Awake() {
  if (auto* title = m_UiTitle.Get()) {
    title->Init();
    endHandle_ = title->EndEvent.Add([this] { ShowButton(); });
  }
  if (auto* button = m_Button.Get()) {
    clickHandle_ = button->onClick.Add([this] { OnClick(); });
    ComponentExtension::SetSceneObjectActive(*button, false);
  }
}

void UIResultScreen::OnDestroy() {
  if (auto* title = m_UiTitle.Get()) title->EndEvent.Remove(endHandle_);
  if (auto* button = m_Button.Get()) button->onClick.Remove(clickHandle_);
}

void UIResultScreen::ShowButton() {
  if (auto* button = m_Button.Get()) ComponentExtension::SetSceneObjectActive(*button, true);
}

void UIResultScreen::OnClick() {
  Leave();
}

void UIResultScreen::Leave() {
  isClicked_ = true;
  if (auto* button = m_Button.Get()) button->SetInteractable(false);
  FadeOut();
}
