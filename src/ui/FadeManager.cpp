#include "ui/FadeManager.h"

#include <algorithm>
#include <cmath>

void FadeManager::Awake() {
  SingletonComponent<FadeManager>::Awake();
  // Registered on creation rather than at the first frame: a FadeOpen in the same scene may
  // start a fade before this manager's own first frame.
  m_StateManager.AddState(static_cast<int>(State::Fading), [this] { return Fading(); });
}

void FadeManager::StartFade(float targetProgress) {
  const float start = m_Progress;
  m_Elapsed = 0.0f;
  m_startProgress = start;
  m_targetProgress = targetProgress;
  m_Duration = std::abs(start - targetProgress) * 0.25f;
  if (m_Duration <= 0.0f) m_Progress = targetProgress;
  m_StateManager.SetCurrState(
      static_cast<int>(targetProgress != start ? State::Fading : State::None));
}

void FadeManager::Update() {
  m_StateManager.Update();
}

int FadeManager::Fading() {
  if (m_Elapsed >= m_Duration) {
    m_Progress = m_targetProgress;
    return static_cast<int>(State::None);
  }
  m_Elapsed += GetWorld().GetTime().DeltaTime();
  m_Progress = m_startProgress +
               (m_targetProgress - m_startProgress) * std::min(1.0f, m_Elapsed / m_Duration);
  return static_cast<int>(State::Fading);
}
