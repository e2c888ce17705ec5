#pragma once
// The trigger volume around an enemy: reports an acquirer's own collider entering and staying.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class IStageEnemyBreakAcquirer;

class EnemyBreakArea : public engine::Behaviour {
 public:
  engine::Event<IStageEnemyBreakAcquirer&> ApproachEnterEvent;
  engine::Event<IStageEnemyBreakAcquirer&> ApproachStayEvent;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
};
