#pragma once
// The player's racer: steered by the drag vector, grows by collecting its materials, smashes
// walls and knocks enemies of its colour off when its level is higher, is thrown back by enemies
// it cannot beat, and fights the computer's top when they touch.
#include <memory>

#include "tops/SpinningTopRacing.h"

namespace SpinningTop {

class SpinningTopPlayerParam;

class SpinningTopPlayer : public SpinningTopRacing {
 public:
  enum class ActionState : int {
    None = 0,
    Init = 1,
    Wait = 2,
    Move = 3,
    SpinningTopBlowOff = 4,
    EnemyBlowOff = 5,
  };

  SpinningTopPlayer();

  // Authored.
  std::shared_ptr<const SpinningTopPlayerParam> m_PlayerParam;

  ActionState CurrentActionState() const { return m_CurrentActionState; }
  void SetCurrentActionState(ActionState state) { m_CurrentActionState = state; }
  // The wanted velocity the physics step drives the body at.
  engine::Vec3 MoveVelocity() const { return Control().move; }

  void SetActive(bool isActive) override;

 protected:
  void _Update() override;
  void _FixedUpdate() override;
  void _Init() override;
  const KnockBackData& BridgeEnemyKnockBack() const override;
  void OnPutBack() override;

 private:
  int InitState();
  int WaitState();
  int MoveState();
  int SpinningTopBlowOffState();
  int EnemyBlowOffState();
  int BlowOffState(ActionState self, float tiltReturnTime);

  ActionState m_CurrentActionState = ActionState::None;
  engine::Vec3 m_MoveDirection{0};
};

}  // namespace SpinningTop
