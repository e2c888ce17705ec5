#pragma once
// The player's racer: steered by the drag vector, grows by collecting its materials, smashes
// walls and knocks enemies of its colour off when its level is higher, is thrown back by enemies
// it cannot beat, and fights the computer's top when they touch.
#include <memory>
#include <vector>

#include "course/IStageCommonMaterialAcquirer.h"
#include "course/IStageEnemyBreakAcquirer.h"
#include "course/IStageMaterialAcquirer.h"
#include "course/IStageWallBreakAcquirer.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "flow/StateFuncManager.h"
#include "settings/PowerDataTable.h"
#include "tops/SpinningTopBase.h"
#include "tops/SpinningTopGrowth.h"

class ObjectTilt;
class UIFollowUpLabel;

namespace SpinningTop {

class SpinningTopFightArea;
class SpinningTopPlayerParam;
class SpinningTopScaler;
struct LevelLabelState;

class SpinningTopPlayer : public SpinningTopBase,
                          public SpinningTopGrowth,
                          public IStageMaterialAcquirer,
                          public IStageCommonMaterialAcquirer,
                          public IStageWallBreakAcquirer,
                          public IStageEnemyBreakAcquirer {
 public:
  enum class ActionState : int {
    None = 0,
    Init = 1,
    Wait = 2,
    Move = 3,
    SpinningTopBlowOff = 4,
    EnemyBlowOff = 5,
  };

  // Authored.
  std::shared_ptr<const SpinningTopPlayerParam> m_PlayerParam;
  SpinningTopScaler* m_Scaler = nullptr;
  engine::Transform* m_LevelLabelPoint = nullptr;
  SpinningTopFightArea* m_FightArea = nullptr;
  // Indexed by EffectParam::EffectType: 3 gives the collision sparks' height, 4 the level-up's
  // place.
  std::vector<engine::Transform*> m_EffectInstancePosList;
  ObjectTilt* m_ObjectTilt = nullptr;

  ActionState CurrentActionState() const { return m_CurrentActionState; }
  void SetCurrentActionState(ActionState state) { m_CurrentActionState = state; }
  int CurrentStep() const override { return m_CurrentStep; }
  // The wanted velocity the physics step drives the body at.
  engine::Vec3 MoveVelocity() const { return m_Move; }
  UIFollowUpLabel* UiLevelLabel() const { return m_UiLevelLabel.Get(); }

  void SetActive(bool isActive) override;

  bool IsStageMaterialAvailable(StageMaterial& stageMaterial) override;
  void OnStageMaterialAcquisition(StageMaterial& stageMaterial) override;
  bool IsStageCommonMaterialAvailable(StageCommonMaterial& stageCommonMaterial) override;
  void OnStageCommonMaterialAcquisition(StageCommonMaterial& stageCommonMaterial) override;
  bool IsStageWallBreakAvailable(Wall& wall) override;
  void OnStageWallBreakAcquisition(Wall& wall) override;
  bool IsStageEnemyBreakAvailable(Enemy& enemy) override;
  void OnStageEnemyBreakAcquisition(Enemy& enemy) override;

 protected:
  void SetCurrentStep(int step) override { m_CurrentStep = step; }
  void _Update() override;
  void _FixedUpdate() override;
  void _Init() override;
  void OnDestroy() override;

  void OnGrowthLevelUp() override;
  void RefreshLevelLabel() override;

 private:
  int InitState();
  int WaitState();
  int MoveState();
  int SpinningTopBlowOffState();
  int EnemyBlowOffState();
  int BlowOffState(ActionState self, float tiltReturnTime);
  bool IsFirstFrame() const;

  void OnFight(SpinningTopFightArea& other);
  void TakeLevelLabel();
  engine::Transform* EffectAnchor(size_t index) const;

  ActionState m_CurrentActionState = ActionState::None;
  engine::Ref<UIFollowUpLabel> m_UiLevelLabel;
  std::shared_ptr<LevelLabelState> m_LabelState;
  engine::Vec3 m_MoveDirection{0};
  engine::Vec3 m_Move{0};
  PowerDataTable::Data m_BlowOffPowerData;
  std::unique_ptr<StateFuncManager<int>> m_State;
  engine::Ref<SpinningTopFightArea> m_FightAreaRef;
  engine::EventHandle m_FightHandle = 0;
};

}  // namespace SpinningTop
