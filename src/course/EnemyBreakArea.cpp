/*
 * Turns trigger contacts into events, but only when the collider's own scene object carries an
 * IStageEnemyBreakAcquirer; a collider on a child object without one is ignored, as are contacts
 * nobody listens to.
 */
#include "course/EnemyBreakArea.h"

#include "acquirers/IStageEnemyBreakAcquirer.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

void EnemyBreakArea::OnTriggerEnter(engine::Collider& other) {
  auto* acquirer = other.Owner().GetComponent<IStageEnemyBreakAcquirer>();
  if (acquirer && ApproachEnterEvent.HasListeners()) ApproachEnterEvent.Raise(*acquirer);
}

void EnemyBreakArea::OnTriggerStay(engine::Collider& other) {
  auto* acquirer = other.Owner().GetComponent<IStageEnemyBreakAcquirer>();
  if (acquirer && ApproachStayEvent.HasListeners()) ApproachStayEvent.Raise(*acquirer);
}
