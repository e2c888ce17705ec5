/*
 * Stops a running race by setting the time scale to zero and pausing the audio, and puts both back
 * on resume, retry or destruction. Retry lifts the pause first, then covers the screen, and Update
 * reloads the scene once the fade has ended.
 */
#include "flow/GamePause.h"

#include "course/Stage.h"
#include "engine/audio/AudioService.h"
#include "engine/core/World.h"
#include "flow/GameManager.h"
#include "ui/FadeManager.h"

bool GamePause::CanPause() const {
  const GameManager* game = m_GameManager.Get();
  return !m_IsPaused && !m_IsRetrying && game &&
         game->CurrentState() == GameManager::GameState::GameWait;
}

void GamePause::Pause() {
  if (!CanPause()) return;
  m_IsPaused = true;
  engine::Time& time = GetWorld().GetTime();
  // Saved so that Release restores the scale the race was running at, which need not be 1.
  m_TimeScaleBefore = time.TimeScale();
  time.SetTimeScale(0);
  if (auto* audio = GetWorld().GetService<engine::AudioService>()) audio->SetPaused(true);
  PauseScreenEvent.Raise(true);
}

// Kept apart from Resume so that OnDestroy can restore time and sound without raising the screen
// event.
void GamePause::Release() {
  if (!m_IsPaused) return;
  m_IsPaused = false;
  GetWorld().GetTime().SetTimeScale(m_TimeScaleBefore);
  if (auto* audio = GetWorld().GetService<engine::AudioService>()) audio->SetPaused(false);
}

void GamePause::Resume() {
  if (!m_IsPaused) return;
  Release();
  PauseScreenEvent.Raise(false);
}

void GamePause::Retry() {
  if (!m_IsPaused) return;
  Resume();
  // Blocks a new pause during the fade, when the flow may still be in GameWait.
  m_IsRetrying = true;
  // Nothing races while the cover comes down; the lost race is not recorded.
  if (GameManager* game = m_GameManager.Get())
    if (Stage* stage = game->m_Stage.Get()) stage->SetActiveSpinnings(false);
  if (FadeManager* fade = FadeManager::Instance()) fade->StartFade(1);
}

void GamePause::OnApplicationFocus(bool hasFocus) {
  // Regaining focus does not resume; that takes a call to Resume or Retry.
  if (!hasFocus) Pause();
}

void GamePause::Update() {
  if (!m_IsRetrying) return;
  const FadeManager* fade = FadeManager::Instance();
  if (fade && fade->IsFading()) return;
  m_IsRetrying = false;
  GetWorld().LoadScene(GetWorld().ActiveSceneName());
}

void GamePause::OnDestroy() {
  // A scene left while paused must not leave the next one frozen and silent.
  Release();
}
