/*
 * Passes an acquirer whose collider is inside the volume to ApproachEvent's listeners; colliders
 * whose owner lacks that component are ignored.
 */
#include "course/WallBreakArea.h"

#include "acquirers/IStageWallBreakAcquirer.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

void WallBreakArea::OnTriggerStay(engine::Collider& other) {
  auto* acquirer = other.Owner().GetComponent<IStageWallBreakAcquirer>();
  if (acquirer && ApproachEvent.HasListeners()) ApproachEvent.Raise(*acquirer);
}
