#include "motion/AnimController.h"

#include <utility>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

// Indexed by the numeric value of AnimState, so the order must match the enumeration.
const std::array<std::string, 6> AnimController::STATE_NAMES = {"",       "Idle",  "Move",
                                                                "Attack", "Death", "MAX"};

namespace {
constexpr float kRandomStartMaxSeconds = 0.25f;
}

const std::string& AnimController::StateName(AnimState state) {
  const auto i = static_cast<size_t>(state);
  return i < STATE_NAMES.size() ? STATE_NAMES[i] : STATE_NAMES[0];
}

void AnimController::Start() {
  if (auto* animator = m_animCompanion.Get()) animator->SetApplyRootMotion(false);
}

void AnimController::SetAnimation(AnimState animState, bool isAnimCompleteStateLock, bool isForce,
                                  float fixedTransitionDuration, Callback callback, float delay,
                                  bool randomStart, bool rootMotion) {
  if (auto* animator = m_animCompanion.Get()) animator->SetApplyRootMotion(rootMotion);
  if (!Owner().ActiveInHierarchy() || (animState == m_nextState && !isForce)) return;
  m_nextState = animState;
  if (m_eStateCompleteWait != AnimState::None && !isForce) {
    m_requestedDuringLock = true;  // queued behind the lock
    return;
  }
  if (m_delayRoutine != 0) {
    StopRoutine(m_delayRoutine);
    m_delayRoutine = 0;
  }
  if (isAnimCompleteStateLock) {
    m_eStateCompleteWait = animState;
    m_requestedDuringLock = false;
    m_nextStateTransitionDuration = fixedTransitionDuration;
    Callback previous = std::exchange(callback_anim, nullptr);
    if (previous) previous();
    callback_anim = std::move(callback);
  }
  // A negative or NaN delay starts at once rather than waiting for an odd time.
  if (!(delay > 0)) {
    StartState(animState, fixedTransitionDuration, randomStart);
  } else {
    m_delayRoutine =
        StartRoutine(DelayedStart(animState, fixedTransitionDuration, randomStart, delay));
  }
}

engine::Routine AnimController::DelayedStart(AnimState animState, float fixedTransitionDuration,
                                             bool randomStart, float delay) {
  co_await engine::WaitSeconds{delay};
  // The routine is past its wait, so its id is cleared and a later request does not try to stop
  // it.
  m_delayRoutine = 0;
  StartState(animState, fixedTransitionDuration, randomStart);
}

void AnimController::StartState(AnimState animState, float fixedTransitionDuration,
                                bool randomStart) {
  m_eAnimState_ = animState;
  auto* animator = m_animCompanion.Get();
  if (!animator) return;
  if (randomStart) {
    // Objects started together do not move in step.
    animator->CrossFade(StateName(animState), fixedTransitionDuration, 0,
                        engine::Random::Range(0.0f, kRandomStartMaxSeconds));
  } else {
    animator->CrossFade(StateName(animState), fixedTransitionDuration);
  }
}

void AnimController::SetAnimationSpeed(float speed) {
  if (auto* animator = m_animCompanion.Get()) animator->SetSpeed(speed);
}

void AnimController::SetAnimationRandSpeed() {
  SetAnimationSpeed(engine::Random::Range(ANIM_SPEED_RAND_RANGE_MIN, ANIM_SPEED_RAND_RANGE_MAX));
}

void AnimController::Update() {
  if (m_eStateCompleteWait == AnimState::None) return;
  auto* animator = m_animCompanion.Get();
  if (!animator) return;
  const engine::AnimStateInfo info = animator->CurrentStateInfo(0);
  if (!info.IsName(StateName(m_eStateCompleteWait))) return;
  // The margin is the cross-fade's seconds taken off a normalised time, as authored.
  if (info.normalizedTime < 1 - m_nextStateTransitionDuration) return;
  const AnimState completed = std::exchange(m_eStateCompleteWait, AnimState::None);
  if (Callback done = std::exchange(callback_anim, nullptr)) done();
  // Without a request while it held, the next state is the lock's own: it has just played, and
  // fading into it again would play it twice. Asked for again after another state, it plays.
  if (m_nextState == AnimState::None || (m_nextState == completed && !m_requestedDuringLock))
    return;
  m_eAnimState_ = m_nextState;
  if (Owner().ActiveInHierarchy())
    animator->CrossFade(StateName(m_nextState), m_nextStateTransitionDuration);
}
