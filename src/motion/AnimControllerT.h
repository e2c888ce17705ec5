#pragma once
// Drives an animation player for any enumeration of states mapped to state names: tracks the
// current and the requested state, adopts the requested one once its cross-fade has run its
// fixed time, and reports the end of a state's animation (every loop for looping states). The
// owner calls Update every frame.
#include <functional>
#include <map>
#include <string>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Generic {

template <typename T>
class AnimController {
 public:
  using Callback = std::function<void()>;
  static constexpr float ANIM_SPEED_RAND_RANGE_MIN = 0.95f;
  static constexpr float ANIM_SPEED_RAND_RANGE_MAX = 1.05f;

  // `stateNameList` is used in place: it must outlive the controller.
  AnimController(engine::AnimationPlayer* animator, T noneState,
                 const std::map<T, std::string>& stateNameList, int layer,
                 bool keepStateOnDisable = false)
      : NONE_STATE(noneState), STATE_NAME_LIST(stateNameList), _animator(animator), _layer(layer) {
    if (animator) animator->SetKeepStateOnDisable(keepStateOnDisable);
    for (const auto& [state, name] : STATE_NAME_LIST)
      STATE_HASH_NAME_LIST[state] = engine::AnimNameHash(name);
    _currentState = noneState;
    _nextState = noneState;
  }

  void SetAnimation(T state, Callback endCallback = nullptr, bool isForce = false,
                    float fixedTransitionDuration = 0, bool rootMotion = false,
                    bool isRandomStart = false, float speed = 1) {
    engine::AnimationPlayer* animator = _animator.Get();
    if (!animator || !animator->Owner().ActiveInHierarchy()) return;
    if ((state == _currentState || state == _nextState) && !isForce) return;
    if (state != GetCurrentAnimationState()) _animationNormalizedEndTime = 1;
    const auto hash = STATE_HASH_NAME_LIST.find(state);
    if (hash == STATE_HASH_NAME_LIST.end()) return;
    _endCallback = std::move(endCallback);
    animator->SetApplyRootMotion(rootMotion);
    _nextState = state;
    _fixedTransitionDuration = fixedTransitionDuration;
    _fixedTransitionDurationCount = 0;
    _isFixedTransitionDurationWaiting = true;
    animator->CrossFade(hash->second, fixedTransitionDuration);
    animator->SetSpeed(
        isRandomStart ? engine::Random::Range(ANIM_SPEED_RAND_RANGE_MIN, ANIM_SPEED_RAND_RANGE_MAX)
                      : speed);
  }

  void Update() {
    EndCheck();
    if (_currentState == _nextState) return;
    const auto hash = STATE_HASH_NAME_LIST.find(_nextState);
    if (hash == STATE_HASH_NAME_LIST.end()) return;
    engine::AnimationPlayer* animator = _animator.Get();
    if (!animator || animator->CurrentStateInfo(_layer).nameHash != hash->second) return;
    if (_fixedTransitionDuration > _fixedTransitionDurationCount) {
      _fixedTransitionDurationCount += animator->GetWorld().GetTime().DeltaTime();
    } else {
      _currentState = _nextState;
      _isFixedTransitionDurationWaiting = false;
    }
  }

  // The first state, in the map's order, whose name is the player's current state on Layer.
  T GetCurrentAnimationState() const {
    const engine::AnimationPlayer* animator = _animator.Get();
    if (!animator) return NONE_STATE;
    const int current = animator->CurrentStateInfo(_layer).nameHash;
    if (current == 0) return NONE_STATE;
    for (const auto& [state, name] : STATE_NAME_LIST) {
      const auto hash = STATE_HASH_NAME_LIST.find(state);
      if (hash != STATE_HASH_NAME_LIST.end() && hash->second == current) return state;
    }
    return NONE_STATE;
  }

  T CurrentState() const { return _currentState; }
  bool IsFixedTransitionDurationWaiting() const { return _isFixedTransitionDurationWaiting; }
  int Layer() const { return _layer; }

  const T NONE_STATE;
  const std::map<T, std::string>& STATE_NAME_LIST;
  std::map<T, int> STATE_HASH_NAME_LIST;

 private:
  void EndCheck() {
    if (_currentState == NONE_STATE) return;
    if (GetCurrentAnimationState() != _currentState) return;
    const engine::AnimationPlayer* animator = _animator.Get();
    if (!animator) return;
    const engine::AnimStateInfo info = animator->CurrentStateInfo(_layer);
    if (info.normalizedTime < _animationNormalizedEndTime) return;
    if (info.loop) {
      _animationNormalizedEndTime += 1;  // the end of the next loop
    } else {
      _nextState = _currentState = NONE_STATE;
      _animationNormalizedEndTime = 1;
    }
    // A copy: the callback may ask for the next state and replace itself.
    if (_endCallback) {
      Callback call = _endCallback;
      call();
    }
  }

  engine::Ref<engine::AnimationPlayer> _animator;
  T _currentState;
  T _nextState;
  Callback _endCallback;
  float _animationNormalizedEndTime = 0;
  float _fixedTransitionDuration = 0;
  float _fixedTransitionDurationCount = 0;
  bool _isFixedTransitionDurationWaiting = false;
  int _layer = 0;
};

}  // namespace Generic
