#pragma once
// The goal behind the last section: the first top into its area wins, later arrivals change
// nothing for the rest of the stage.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}
namespace SpinningTop {
class SpinningTopBase;
}
class StageSectionGoalArea;

class StageSectionGoal : public engine::Behaviour {
 public:
  // Authored.
  // A child, gone before the goal's OnDestroy unsubscribes from it.
  engine::Ref<StageSectionGoalArea> m_GoalArea;
  engine::Transform* m_Point = nullptr;

  // Where the winning top is moved for the result staging.
  engine::Transform* Point() const { return m_Point; }
  // Null until a top has entered.
  SpinningTop::SpinningTopBase* GoalSpinningTop() const { return m_GoalSpinningTop.Get(); }
  bool IsGoal() const { return m_IsGoal; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnHit(SpinningTop::SpinningTopBase& top);

  engine::EventHandle m_HitHandle = 0;
  engine::Ref<SpinningTop::SpinningTopBase> m_GoalSpinningTop;
  bool m_IsGoal = false;
};
