#pragma once
// Plays "Idle", "Move", "Attack" and "Death" on an animation player by cross-fading, optionally
// after a delay; a locking request holds its state until it has played through, then runs its
// callback and moves on to the state asked for meanwhile.
#include <array>
#include <functional>
#include <string>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class AnimController : public engine::Behaviour {
 public:
  enum class AnimState { None = 0, Idle = 1, Move = 2, Attack = 3, Death = 4, Max = 5 };
  using Callback = std::function<void()>;

  static constexpr float ANIM_SPEED_RAND_RANGE_MIN = 0.99f;
  static constexpr float ANIM_SPEED_RAND_RANGE_MAX = 1.01f;
  // A cross-fade time for callers stopping a move; not used here.
  static constexpr float MOVE_STOP_ANIM_TRANSITION = 0.5f;
  static const std::array<std::string, 6> STATE_NAMES;

  void SetAnimator(engine::AnimationPlayer* animator) { m_animCompanion = animator; }
  void SetAnimation(AnimState animState, bool isAnimCompleteStateLock = false, bool isForce = false,
                    float fixedTransitionDuration = 0.1f, Callback callback = nullptr,
                    float delay = 0, bool randomStart = false, bool rootMotion = false);
  void SetAnimationSpeed(float speed);
  void SetAnimationRandSpeed();
  // Lets the next request of the last state through again.
  void StateReset() { m_nextState = AnimState::None; }

  AnimState m_eAnimState() const { return m_eAnimState_; }
  AnimState StateCompleteWait() const { return m_eStateCompleteWait; }
  AnimState NextState() const { return m_nextState; }
  bool HasDelayRoutine() const { return m_delayRoutine != 0; }

 protected:
  void Start() override;
  void Update() override;

 private:
  static const std::string& StateName(AnimState state);
  void StartState(AnimState animState, float fixedTransitionDuration, bool randomStart);
  engine::Routine DelayedStart(AnimState animState, float fixedTransitionDuration, bool randomStart,
                               float delay);

  engine::Ref<engine::AnimationPlayer> m_animCompanion;
  engine::RoutineId m_delayRoutine = 0;
  AnimState m_eAnimState_ = AnimState::None;
  AnimState m_eStateCompleteWait = AnimState::None;
  AnimState m_nextState = AnimState::None;
  float m_nextStateTransitionDuration = 0;
  // A request came in while the lock held (even one for the lock's own state, after another).
  bool m_requestedDuringLock = false;
  Callback callback_anim;
};
