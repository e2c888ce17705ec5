#include "tops/SpinningTopPlayer.h"

#include <algorithm>

#include "motion/ObjectTilt.h"
#include "tops/SpinningTopPlayerParam.h"
#include "ui/Texts.h"

namespace SpinningTop {

using engine::Vec3;
using State = SpinningTopPlayer::ActionState;

namespace {
constexpr int Key(State s) {
  return static_cast<int>(s);
}
const SpinningTopPlayerParam kNoParam;

RacerRole PlayerRole() {
  RacerRole role;
  role.fightState = Key(State::SpinningTopBlowOff);
  role.enemyKnockBackState = Key(State::EnemyBlowOff);
  role.levelUpEffect = EffectParam::EffectType::SpinningTopPlayerLevelUp;
  // With equal levels the player's top plays the contact's sparks and sound.
  role.playsEqualFightFeedback = true;
  role.levelTextFirst = true;
  role.labelWord = ui::Texts::Get("label.player");
  role.labelMoveTime = 0.1f;
  role.feelsFeedback = true;
  return role;
}
}  // namespace

SpinningTopPlayer::SpinningTopPlayer() : SpinningTopRacing(PlayerRole()) {}

void SpinningTopPlayer::_Init() {
  if (!m_PlayerParam) m_PlayerParam = std::make_shared<SpinningTopPlayerParam>(kNoParam);
  SetBaseParam(m_PlayerParam.get());
  RacerControl& control = Control();
  control.move = Vec3(0);
  control.drive = true;
  control.maxMoveSpeed = m_PlayerParam->MaxMoveSpeed();

  RacingInit(
      {
          {Key(State::None), nullptr},
          {Key(State::Init), [this] { return InitState(); }},
          {Key(State::Wait), [this] { return WaitState(); }},
          {Key(State::Move), [this] { return MoveState(); }},
          {Key(State::SpinningTopBlowOff), [this] { return SpinningTopBlowOffState(); }},
          {Key(State::EnemyBlowOff), [this] { return EnemyBlowOffState(); }},
      },
      Key(State::Init));
}

const KnockBackData& SpinningTopPlayer::BridgeEnemyKnockBack() const {
  return m_PlayerParam->BridgeEnemyKnockBackData();
}

void SpinningTopPlayer::SetActive(bool isActive) {
  SetIsActive(isActive);
  if (isActive) return;
  // Leaving Move this way must not leave a wanted velocity behind for a later start to drive.
  Control().move = Vec3(0);
  if (m_State) m_State->ChangeState(Key(State::Wait));
}

void SpinningTopPlayer::OnPutBack() {
  Control().move = Vec3(0);
  if (m_ObjectTilt) m_ObjectTilt->ForceTilt(Vec3(0));
  // From Wait the finger that is still down steers again on the next frame.
  if (m_State) m_State->ChangeState(Key(State::Wait));
}

void SpinningTopPlayer::_Update() {
  // The drag comes from the touch control; the states turn it into the move the steps drive.
  RacerControl& control = Control();
  m_MoveDirection = Vec3(control.steer.x, control.steer.y, 0);
  control.drive = true;
  control.maxMoveSpeed = m_PlayerParam->MaxMoveSpeed();
  if (!m_State) return;
  m_State->Update();
  m_CurrentActionState = static_cast<State>(m_State->CurrentState());
}

void SpinningTopPlayer::_FixedUpdate() {
  // A throw arriving in one physics step must not be driven away by the next step of the same
  // frame, before the state copy has caught up: a top flying off is never driven.
  if (!IsActive() || IsBlowingAway() || m_CurrentActionState == State::SpinningTopBlowOff ||
      m_CurrentActionState == State::EnemyBlowOff)
    return;
  DriveByControl();
}

int SpinningTopPlayer::InitState() {
  return Key(State::Wait);
}

int SpinningTopPlayer::WaitState() {
  const bool steering = m_MoveDirection != Vec3(0);
  if (IsActive() && steering) {
    if (m_ObjectTilt) m_ObjectTilt->StartTilt(LeanAxis({m_MoveDirection.x, 0, m_MoveDirection.y}));
    return Key(State::Move);
  }
  if (m_ObjectTilt) m_ObjectTilt->ForceTilt(Vec3(0));
  return Key(State::Wait);
}

int SpinningTopPlayer::MoveState() {
  if (m_MoveDirection == Vec3(0)) {
    if (m_ObjectTilt) m_ObjectTilt->ReturnTilt();
    Control().move = Vec3(0);
    return Key(State::Wait);
  }
  // After the first lean has eased in, the lean follows the steering at once.
  if (m_ObjectTilt && !m_ObjectTilt->IsTilting())
    m_ObjectTilt->ForceTilt(LeanAxis({m_MoveDirection.x, 0, m_MoveDirection.y}));

  const SpinningTopPlayerParam& p = *m_PlayerParam;
  const float length = glm::length(m_MoveDirection);
  const Vec3 n = m_MoveDirection / length;
  // The same finger travel gives full input on a dense phone and on a desktop monitor.
  const float range = p.InputRangePixels(Control().dpi);
  // Without an authored range any drag is full input (no division by zero).
  const float k = range > 0 ? std::clamp(length / range, 0.0f, 1.0f) : 1;
  const float speed = p.MoveSpeed() * k * p.MoveForceMultiplier();
  Control().move = Vec3(speed * n.x, 0, speed * n.y);
  return Key(State::Move);
}

int SpinningTopPlayer::BlowOffState(State self, float tiltReturnTime) {
  Control().move = Vec3(0);
  return BlowOffFlying(tiltReturnTime) ? Key(self) : Key(State::Wait);
}

int SpinningTopPlayer::SpinningTopBlowOffState() {
  return BlowOffState(State::SpinningTopBlowOff, m_BlowOffPowerData.TiltReturnTime);
}

int SpinningTopPlayer::EnemyBlowOffState() {
  return BlowOffState(State::EnemyBlowOff,
                      m_PlayerParam->BridgeEnemyKnockBackData().TiltReturnTime());
}

}  // namespace SpinningTop
