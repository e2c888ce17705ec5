/*
 * Restarts the background's colour sequence from its default colour, then starts the title and the
 * lose sound, skipping whichever is absent.
 */
#include "ui/UILose.h"

#include "feedback/AudioManagment/AudioManager.h"

void UILose::DoShow() {
  if (auto* bg = m_Bg.Get()) {
    bg->ChangeStop();
    bg->DefaultColorReset();
    bg->ChangeStart();
  }
  if (auto* title = m_UiTitle.Get()) title->Show();
  if (auto* audio = Common::AudioManagment::AudioManager::Instance())
    audio->PlaySE(Common::AudioManagment::SEParam::SEType::Lose);
}
