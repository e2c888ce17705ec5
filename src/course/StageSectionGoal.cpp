/*
 * Subscribes to the goal area's hit event and latches the first top it reports; m_IsGoal is set
 * once here and never cleared.
 */
#include "course/StageSectionGoal.h"

#include "course/StageSectionGoalArea.h"
#include "tops/SpinningTopBase.h"

void StageSectionGoal::Awake() {
  if (!m_GoalArea) return;
  m_HitHandle =
      m_GoalArea->OnHitEvent.Add([this](SpinningTop::SpinningTopBase& top) { OnHit(top); });
}

void StageSectionGoal::OnDestroy() {
  if (StageSectionGoalArea* area = m_GoalArea.Get()) area->OnHitEvent.Remove(m_HitHandle);
}

void StageSectionGoal::OnHit(SpinningTop::SpinningTopBase& top) {
  if (m_IsGoal) return;
  m_GoalSpinningTop.Reset(&top);
  m_IsGoal = true;
}
