/*
 * Subscribes a click listener in Start and removes it in OnDestroy. The audio manager is looked up
 * at each click, so a click without one is silent.
 */
#include "ui/UIButtonSound.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "feedback/AudioManagment/AudioManager.h"

void UIButtonSound::Start() {
  engine::Button* button = m_Button.Get();
  if (!button) return;
  m_Handle = button->onClick.Add([] {
    if (auto* audio = Common::AudioManagment::AudioManager::Instance())
      audio->PlaySE(Common::AudioManagment::SEParam::SEType::Button);
  });
  m_Subscribed = true;
}

void UIButtonSound::OnDestroy() {
  // The handle means something only after Start has subscribed.
  if (engine::Button* button = m_Button.Get(); button && m_Subscribed)
    button->onClick.Remove(m_Handle);
}

UIButtonSound* AddButtonSound(engine::Button& button) {
  auto* sound = button.Owner().AddComponent<UIButtonSound>();
  // Must be set before Start runs, since Start subscribes only once.
  sound->m_Button.Reset(&button);
  return sound;
}
