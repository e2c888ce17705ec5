#pragma once
// The win staging: after a pause, glides the winning top from where it stopped onto the goal's
// presentation point, linearly in time.
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "framework/StagingBase.h"

class Stage;

class ResultStaging : public StagingBase {
 public:
  // Authored.
  engine::Ref<Stage> m_Stage;
  float m_StartStagingWaitTime = 0.5f;
  float m_StagingTime = 1.0f;

  float m_StartStagingWaitTimeCount = 0;
  float m_StagingTimeCount = 0;
  engine::Vec3 m_StartSpinningTopPos{0};
  bool m_IsStart = false;

  // The counters are not reset: every race runs on a freshly loaded scene.
  void Revert() override { m_IsStart = false; }
  void StartStaging() override { SetInStaging(true); }

  void Update() override;
};
