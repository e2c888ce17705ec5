/*
 * Moves the winning top in two phases counted in frame time: a wait, then a straight glide to the
 * goal's point. Clearing InStaging is what lets GameManager go on to the result.
 */
#include "flow/ResultStaging.h"

#include <algorithm>

#include "course/Stage.h"
#include "course/StageSectionGoal.h"
#include "engine/core/World.h"
#include "tops/SpinningTopBase.h"

void ResultStaging::Update() {
  if (!InStaging()) return;
  const float dt = GetWorld().GetTime().DeltaTime();
  if (m_StartStagingWaitTimeCount < m_StartStagingWaitTime) {
    m_StartStagingWaitTimeCount += dt;
    return;
  }
  Stage* stage = m_Stage.Get();
  StageSectionGoal* goal = stage ? stage->StageSectionGoal() : nullptr;
  SpinningTop::SpinningTopBase* top = goal ? goal->GoalSpinningTop() : nullptr;
  if (!top || !goal->Point()) {
    // Nothing to glide: end rather than keep the flow waiting forever.
    SetInStaging(false);
    return;
  }
  engine::Transform& topTransform = top->GetTransform();
  if (!m_IsStart) {
    // Taken after the wait and only once, so each step is measured from a fixed start instead of
    // the already moved top.
    m_StartSpinningTopPos = topTransform.Position();
    m_IsStart = true;
  }
  // Also keeps a staging time of 0 from reaching the division below.
  if (m_StagingTimeCount >= m_StagingTime) {
    SetInStaging(false);
    return;
  }
  // Half a second into a 1 second glide, t is 0.5 and the top is halfway.
  const float t = std::clamp(m_StagingTimeCount / m_StagingTime, 0.0f, 1.0f);
  topTransform.SetPosition(m_StartSpinningTopPos +
                           (goal->Point()->Position() - m_StartSpinningTopPos) * t);
  m_StagingTimeCount += dt;
}
