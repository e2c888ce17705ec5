#pragma once
// A collectible any racer may take; the tops scatter them after a fight.
#include "acquirers/IStageCommonMaterialAcquirer.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

class StageCommonMaterial : public engine::Behaviour, public IAcquirableCommonMaterial {
 public:
  // Authored.
  engine::Collider* m_Collider = nullptr;
  int m_value = 1;

  engine::Vec3 m_DefaultScale{1};

  int Value() const override { return m_value; }

  void OnActivation();
  void OnDeactivation();

  void OnTriggerStay(engine::Collider& other) override;
  // Listed with the world while in play, for whoever looks for the ones lying on the course.
  void OnEnable() override;
  void OnDisable() override;
};
