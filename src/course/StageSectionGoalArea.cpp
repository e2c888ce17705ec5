#include "course/StageSectionGoalArea.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "tops/SpinningTopBase.h"

void StageSectionGoalArea::OnTriggerEnter(engine::Collider& other) {
  // Only the top's own collider counts, not colliders on its children.
  auto* top = other.Owner().GetComponent<SpinningTop::SpinningTopBase>();
  if (top && OnHitEvent.HasListeners()) OnHitEvent.Raise(*top);
}
