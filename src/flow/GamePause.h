#pragma once
// Pausing a race: the pause button and a window losing focus stop the game's time and every
// sound; the pause screen goes on with the race or starts the stage again.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "framework/SingletonComponent.h"

class GameManager;

class GamePause : public SingletonComponent<GamePause> {
 public:
  // Authored.
  engine::Ref<GameManager> m_GameManager;
  // Raised with true by Pause and false by Resume: the pause screen shows and hides with it.
  engine::Event<bool> PauseScreenEvent;

  bool IsPaused() const { return m_IsPaused; }
  // Only a race in progress can be paused (not the title, the goal or the result).
  bool CanPause() const;
  void Pause();
  void Resume();
  // Starts the stage again: the screen is covered, then the race scene reloads.
  void Retry();
  // The window (or the phone's app) lost or regained the player's attention.
  void OnApplicationFocus(bool hasFocus);

  void Update() override;
  void OnDestroy() override;

 private:
  void Release();

  bool m_IsPaused = false;
  bool m_IsRetrying = false;
  float m_TimeScaleBefore = 1;
};
