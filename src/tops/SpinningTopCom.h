#pragma once
// The computer's racer: works through the course section by section, heading for its own
// materials until it is strong enough for its bridge, then to the point before the bridge and
// across it into the next section; after the last bridge it lets the goal decide. It grows,
// breaks, is knocked back and fights exactly as the player's top does.
#include <memory>
#include <optional>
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
class StageSection;
class UIFollowUpLabel;

namespace SpinningTop {

class SpinningTopComParam;
class SpinningTopFightArea;
class SpinningTopScaler;
struct LevelLabelState;

class SpinningTopCom : public SpinningTopBase,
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
    MaterialGather = 3,
    SpinningTopFight = 4,
    EnemyFight = 5,
    MoveBridgeStartPoint = 6,
    MoveBridgeEndPoint = 7,
    Goal = 8,
  };

  // Authored.
  std::shared_ptr<const SpinningTopComParam> m_ComParam;
  SpinningTopScaler* m_Scaler = nullptr;
  engine::Transform* m_LevelLabelPoint = nullptr;
  SpinningTopFightArea* m_FightArea = nullptr;
  // Indexed by EffectParam::EffectType: 3 gives the collision sparks' height, 5 the level-up's
  // place.
  std::vector<engine::Transform*> m_EffectInstancePosList;
  ObjectTilt* m_ObjectTilt = nullptr;
  // Optional marker put on every target the computer steers toward.
  engine::Transform* m_MoveDebug = nullptr;

  ActionState CurrentActionState() const { return m_CurrentActionState; }
  void SetCurrentActionState(ActionState state) { m_CurrentActionState = state; }
  int CurrentStep() const override { return m_CurrentStep; }
  int CurrentSectionNum() const { return m_CurrentSectionNum; }
  std::optional<engine::Vec3> MaterialPos() const { return m_MaterialPos; }
  std::optional<engine::Vec3> BridgeStartPos() const { return m_BridgeStartPos; }
  std::optional<engine::Vec3> BridgeEndPos() const { return m_BridgeEndPos; }
  UIFollowUpLabel* UiLevelLabel() const { return m_UiLevelLabel.Get(); }
  // The level it wants before crossing the current section's bridge: the authored threshold,
  // and above the first obstacle still standing on its bridge.
  int RequiredStep() const;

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
  int MaterialGatherState();
  int SpinningTopFightState();
  int EnemyFightState();
  int MoveBridgeStartPointState();
  int MoveBridgeEndPointState();
  int GoalState();
  // Shared by the two fight states: true while still flying.
  bool FightFlying(float tiltReturnTime);
  bool IsFirstFrame() const;

  void Move(const engine::Vec3& target);
  bool IsArrived(const engine::Vec3& target) const;
  StageSection* CurrentSection() const;
  std::optional<engine::Vec3> MaterialTarget() const;
  std::optional<engine::Vec3> BridgeStart() const;
  std::optional<engine::Vec3> BridgeEnd() const;
  // Without a bridge of its own: the start of the next section, or the goal.
  std::optional<engine::Vec3> SectionExit() const;
  void ClearTargets();

  void OnFight(SpinningTopFightArea& other);
  void TakeLevelLabel();
  engine::Transform* EffectAnchor(size_t index) const;

  ActionState m_CurrentActionState = ActionState::None;
  engine::Ref<UIFollowUpLabel> m_UiLevelLabel;
  std::shared_ptr<LevelLabelState> m_LabelState;
  int m_CurrentSectionNum = 0;
  std::optional<engine::Vec3> m_MaterialPos;
  bool m_IsMaterialGetting = false;
  std::optional<engine::Vec3> m_BridgeStartPos;
  std::optional<engine::Vec3> m_BridgeEndPos;
  engine::Vec3 m_BeforePos{0};
  PowerDataTable::Data m_BlowOffPowerData;
  std::unique_ptr<StateFuncManager<int>> m_State;
  engine::Ref<SpinningTopFightArea> m_FightAreaRef;
  engine::EventHandle m_FightHandle = 0;
};

}  // namespace SpinningTop
