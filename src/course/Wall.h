#pragma once
// A wall on a bridge. Its solid part stops every top; a top of the bridge's racer whose level is
// above the wall's smashes it by staying in its break area, and pays for it.
#include <vector>

#include "acquirers/IBreakableObstacle.h"
#include "course/IBridgeObject.h"
#include "course/ObstacleLabel.h"
#include "course/StageBridgeObjectBase.h"
#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine
namespace StageSettings {
class BridgePasserData;
}
namespace Effect {
class EffectPlayer;
}
class IStageWallBreakAcquirer;
class WallBreakArea;

class Wall : public StageBridgeObjectBase, public IBridgeObject, public IBreakableObstacle {
 public:
  // Authored.
  const StageSettings::BridgePasserData* m_BridgePasserData = nullptr;
  // A child, gone before the wall's OnDestroy unsubscribes from it.
  engine::Ref<WallBreakArea> m_BreakArea;
  std::vector<engine::MeshRenderer*> m_ColorChangeTargetList;
  engine::Transform* m_WallBreakEffectPlayPoint = nullptr;
  engine::Transform* m_EffectPlayPoint = nullptr;
  engine::Transform* m_LevelLabelPoint = nullptr;
  // One render material per racer, indexed by BridgePasser.
  std::vector<engine::MaterialPtr> m_MaterialList;

  // The tinted shatter last started by this wall.
  engine::Ref<Effect::EffectPlayer> m_BreakEffect;
  engine::Rgba32 m_Color{};

  void Init(GameDefine::BridgePasser bridgePasser, int step, ::StageSection* stageSection) override;
  int DestructibleStep() const override { return m_DestructibleStep; }
  bool IsDestroyed() const override { return m_IsDestroyed; }
  engine::SceneObject& SceneObject() const override { return Owner(); }
  ObstacleLabel* LevelLabel() override { return &m_LevelLabel; }
  GameDefine::BridgePasser BridgePasser() const override { return m_BridgePasser; }
  engine::Transform& ObstacleTransform() override { return GetTransform(); }
  void MaterialRePopInSection(GameDefine::BridgePasser bridgePasser, int count) override;
  ::StageSection* StageSection() const { return m_StageSection; }

  void OnDestroy() override;

 private:
  void OnApproach(IStageWallBreakAcquirer& acquirer);

  ObstacleLabel m_LevelLabel;
  GameDefine::BridgePasser m_BridgePasser = GameDefine::BridgePasser::Player;
  ::StageSection* m_StageSection = nullptr;
  int m_DestructibleStep = 0;
  bool m_IsDestroyed = false;
  engine::EventHandle m_ApproachHandle = 0;
};
