#pragma once
// The computer's racer: works through the course section by section, heading for its own
// materials until it is strong enough for its bridge, then to the point before the bridge and
// across it into the next section; after the last bridge it lets the goal decide. It grows,
// breaks, is knocked back and fights exactly as the player's top does.
#include <memory>
#include <optional>

#include "tops/CatchUpPacing.h"
#include "tops/SpinningTopRacing.h"

class IStageSectionRoute;

namespace SpinningTop {

class SpinningTopComParam;

class SpinningTopCom : public SpinningTopRacing {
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

  SpinningTopCom();

  // Authored.
  std::shared_ptr<const SpinningTopComParam> m_ComParam;
  // Optional marker put on every target the computer steers toward.
  engine::Transform* m_MoveDebug = nullptr;

  // The stage's pace for it: multiplies the authored speed and its cap.
  void SetMoveSpeedScale(float scale) { m_MoveSpeedScale = scale; }
  float MoveSpeedScale() const { return m_MoveSpeedScale; }
  // Catch-up pacing against the `rival` top; strength 0 turns it off.
  void SetCatchUp(float strength, float easeStrength, float range, SpinningTopBase* rival);
  const CatchUpPacing& CatchUp() const { return m_CatchUp; }
  // The stage's pace times the catch-up for the present lead.
  float PaceScale() const;

  ActionState CurrentActionState() const { return m_CurrentActionState; }
  void SetCurrentActionState(ActionState state) { m_CurrentActionState = state; }
  int CurrentSectionNum() const { return m_CurrentSectionNum; }
  std::optional<engine::Vec3> MaterialPos() const { return m_MaterialPos; }
  std::optional<engine::Vec3> BridgeStartPos() const { return m_BridgeStartPos; }
  std::optional<engine::Vec3> BridgeEndPos() const { return m_BridgeEndPos; }
  // The level it wants before crossing the current section's bridge: the authored threshold,
  // and above the first obstacle still standing on its bridge.
  int RequiredStep() const;

  void SetActive(bool isActive) override;

  // Beside the shared answers: a collected material makes it choose a new target, and a wall it
  // cannot break sends it back to the point before its bridge.
  void OnStageMaterialAcquisition(IAcquirableMaterial& stageMaterial) override;
  void OnStageCommonMaterialAcquisition(IAcquirableCommonMaterial& stageCommonMaterial) override;
  bool IsStageWallBreakAvailable(IBreakableObstacle& wall) override;

 protected:
  void _Update() override;
  void _FixedUpdate() override;
  void _Init() override;
  const KnockBackData& BridgeEnemyKnockBack() const override;
  void OnPutBack() override;
  // Ignores the contact while it is already thrown off.
  void OnFight(SpinningTopFightArea& other) override;

 private:
  int InitState();
  int WaitState();
  int MaterialGatherState();
  int SpinningTopFightState();
  int EnemyFightState();
  int MoveBridgeStartPointState();
  int MoveBridgeEndPointState();
  int GoalState();

  void Move(const engine::Vec3& target);
  bool IsArrived(const engine::Vec3& target) const;
  IStageSectionRoute* CurrentSection() const;
  std::optional<engine::Vec3> MaterialTarget() const;
  std::optional<engine::Vec3> BridgeStart() const;
  std::optional<engine::Vec3> BridgeEnd() const;
  // Without a bridge of its own: the start of the next section, or the goal.
  std::optional<engine::Vec3> SectionExit() const;
  void ClearTargets();
  // Which section starts each top has reached, `dt` seconds on.
  void TrackSectionStarts(float dt);

  ActionState m_CurrentActionState = ActionState::None;
  int m_CurrentSectionNum = 0;
  std::optional<engine::Vec3> m_MaterialPos;
  bool m_IsMaterialGetting = false;
  std::optional<engine::Vec3> m_BridgeStartPos;
  std::optional<engine::Vec3> m_BridgeEndPos;
  engine::Vec3 m_BeforePos{0};
  float m_MoveSpeedScale = 1.0f;
  CatchUpPacing m_CatchUp;
  engine::Ref<SpinningTopBase> m_CatchUpRival;
};

}  // namespace SpinningTop
