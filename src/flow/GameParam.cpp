#include "flow/GameParam.h"

#include <climits>
#include <cstdint>

#include "engine/core/Random.h"

void GameParam::Awake() {
  SingletonComponent<GameParam>::Awake();
  m_currentStage = m_startStage;
}

int GameParam::NextStage() {
  if (m_isStageRandom) {
    if (m_stageMax == 1) return m_currentStage;
    // One of 1 .. stageMax - 2, shifted past the current stage; an empty range draws 1.
    const int64_t end = int64_t{m_stageMax} - 1;
    int r = end > 1 ? engine::Random::Range(1, static_cast<int>(end)) : 1;
    if (r >= m_currentStage) ++r;
    m_currentStage = r;
  } else {
    const int64_t r = int64_t{m_currentStage} + 1;
    if (r <= m_stageMax) {
      m_currentStage = static_cast<int>(r);
    } else if (m_stageAllClearStartStageRandom) {
      // One past the last stage: the flow clamps it, so the last stage is played once more.
      m_isStageRandom = true;
      m_currentStage = r > INT_MAX ? INT_MAX : static_cast<int>(r);
    } else {
      m_currentStage = 1;
    }
  }
  return m_currentStage;
}
