/*
 * Runs a result screen from title to exit. Awake subscribes to the title and both controls and
 * hides the controls; the title's end event shows them, and a click on either one leaves.
 */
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
  if (auto* tap = m_TapArea.Get()) {
    tapHandle_ = tap->onClick.Add([this] { OnClick(); });
    tap->Owner().SetActive(false);
  }
}

void UIResultScreen::OnDestroy() {
  // The callbacks capture this, so they are removed by their stored handles; one left behind would
  // call into a destroyed screen.
  if (auto* title = m_UiTitle.Get()) title->EndEvent.Remove(endHandle_);
  if (auto* button = m_Button.Get()) button->onClick.Remove(clickHandle_);
  if (auto* tap = m_TapArea.Get()) tap->onClick.Remove(tapHandle_);
}

void UIResultScreen::ShowButton() {
  if (auto* button = m_Button.Get()) ComponentExtension::SetSceneObjectActive(*button, true);
  if (auto* tap = m_TapArea.Get()) ComponentExtension::SetSceneObjectActive(*tap, true);
}

void UIResultScreen::OnClick() {
  Leave();
}

void UIResultScreen::Leave() {
  // The click is recorded before the fade starts, and both controls are disabled so that a second
  // press does not leave twice.
  isClicked_ = true;
  if (auto* button = m_Button.Get()) button->SetInteractable(false);
  if (auto* tap = m_TapArea.Get()) tap->SetInteractable(false);
  FadeOut();
}
