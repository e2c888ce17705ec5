#pragma once
// An enemy on a bridge: spins in place and blocks with its solid part. A top of the bridge's
// racer whose level is above the enemy's knocks it off the bridge; a weaker one makes it recoil.
#include "acquirers/IBreakableObstacle.h"
#include "course/IBridgeObject.h"
#include "course/ObstacleLabel.h"
#include "course/StageBridgeObjectBase.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine
namespace SpinningTop {
class SpinningTopScaler;
}
class EnemyBreakArea;
class IStageEnemyBreakAcquirer;
class ObjectPopup;
class UIFollowUpLabel;

class Enemy : public StageBridgeObjectBase, public IBridgeObject, public IBreakableObstacle {
 public:
  // Authored.
  engine::Transform* m_RotRoot = nullptr;
  // Degrees per second about the spinning part's own up axis.
  float m_RotSpeed = 0;
  SpinningTop::SpinningTopScaler* m_Scaler = nullptr;
  engine::SceneObject* m_BlockArea = nullptr;
  // A child, gone before the enemy's OnDestroy unsubscribes from it.
  engine::Ref<EnemyBreakArea> m_BreakArea;
  ObjectPopup* m_BlowOffStaging = nullptr;
  ObjectPopup* m_KnockBackStaging = nullptr;
  engine::Transform* m_LevelLabelPoint = nullptr;
  engine::Transform* m_EffectPlayPoint = nullptr;

  // Its level label, if the label manager gave one.
  UIFollowUpLabel* UiLevelLabel() const { return m_LevelLabel.Label(); }

  void Init(GameDefine::BridgePasser bridgePasser, int step, ::StageSection* stageSection) override;
  int DestructibleStep() const override { return m_DestructibleStep; }
  bool IsDestroyed() const override { return m_IsDestroyed; }
  engine::SceneObject& SceneObject() const override { return Owner(); }
  ObstacleLabel* LevelLabel() override { return &m_LevelLabel; }
  GameDefine::BridgePasser BridgePasser() const override { return m_BridgePasser; }
  engine::Transform& ObstacleTransform() override { return GetTransform(); }
  void MaterialRePopInSection(GameDefine::BridgePasser bridgePasser, int count) override;
  ::StageSection* StageSection() const { return m_StageSection; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnApproachEnter(IStageEnemyBreakAcquirer& acquirer);
  void OnApproachStay(IStageEnemyBreakAcquirer& acquirer);

  ObstacleLabel m_LevelLabel;
  GameDefine::BridgePasser m_BridgePasser = GameDefine::BridgePasser::Player;
  ::StageSection* m_StageSection = nullptr;
  int m_DestructibleStep = 0;
  bool m_IsDestroyed = false;
  bool m_IsSetUp = false;
  engine::EventHandle m_EnterHandle = 0;
  engine::EventHandle m_StayHandle = 0;
};
