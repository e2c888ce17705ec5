#pragma once
// The screen cover's progress: 0 = the game is fully visible, 1 = the screen is covered. Fades
// move it at 4 units per second toward a target, on scaled time.
#include "framework/SingletonComponent.h"
#include "framework/StateManager.h"

class FadeManager : public SingletonComponent<FadeManager> {
 public:
  enum class State : int { None = 0, Fading = 1 };

  // May be called every frame: each call restarts from the current progress at the same speed.
  void StartFade(float targetProgress);
  bool IsFading() const { return m_StateManager.CurrState() == static_cast<int>(State::Fading); }
  float Progress() const { return m_Progress; }

  void Awake() override;
  void Update() override;

 private:
  int Fading();

  Common::StateManagment::StateManager<int> m_StateManager;
  float m_Progress = 1.0f;  // a scene opens covered
  float m_startProgress = 0.0f;
  float m_targetProgress = 0.0f;
  float m_Duration = 0.0f;
  float m_Elapsed = 0.0f;
};
