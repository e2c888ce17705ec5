#pragma once
// A collectible of one racer's colour lying in a section; only that racer may take it.
#include <vector>

#include "acquirers/IStageMaterialAcquirer.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "framework/GameDefine.h"

namespace engine {
class SceneObject;
}
class StageMaterialGenerator;

class StageMaterial : public engine::Behaviour, public IAcquirableMaterial {
 public:
  // Authored.
  engine::Collider* m_Collider = nullptr;
  // One model per racer, indexed by BridgePasser; only the owner's is shown.
  std::vector<engine::SceneObject*> m_BridgePasserAnotherModelList;
  int m_value = 1;

  // Local scale saved when it was last put away.
  engine::Vec3 m_DefaultScale{1};
  StageMaterialGenerator* m_StageMaterialGenerator = nullptr;

  int Value() const override { return m_value; }
  GameDefine::BridgePasser BridgePasser() const override { return m_BridgePasser; }

  void Init(GameDefine::BridgePasser bridgePasser, StageMaterialGenerator* generator);
  // Back on the course from the pool; an object already active is left as it is.
  void OnActivation();
  // Into the pool: shrunk, far below its parent, collider off, inactive.
  void OnDeactivation();

  void OnTriggerStay(engine::Collider& other) override;

 private:
  GameDefine::BridgePasser m_BridgePasser = GameDefine::BridgePasser::Player;
};
