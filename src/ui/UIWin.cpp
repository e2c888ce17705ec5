/*
 * Shows the win screen's title and starts its particles and sound; a click stops the particles
 * before leaving, skipping unset players.
 */
#include "ui/UIWin.h"

#include "feedback/AudioManagment/AudioManager.h"

void UIWin::DoShow() {
  if (auto* title = m_UiTitle.Get()) title->Show();
  for (auto& player : m_ParticlePlayerList)
    if (player) player->Play();
  if (auto* audio = Common::AudioManagment::AudioManager::Instance())
    audio->PlaySE(Common::AudioManagment::SEParam::SEType::Win);
}

void UIWin::OnClick() {
  for (auto& player : m_ParticlePlayerList)
    if (player) player->Stop();
  Leave();
}
