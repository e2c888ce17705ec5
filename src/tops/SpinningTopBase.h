#pragma once
// What both racers share: which racer it is, its body and colliders, the visible spin, driving at
// a wanted velocity under a speed cap, and the blow-off that throws it away from something and
// lasts until the body has come to rest. Steering, growth and fights live in the subclasses.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "framework/GameDefine.h"
#include "tops/RacerControl.h"

namespace engine {
class Collider;
class Rigidbody;
class SceneObject;
class Transform;
}  // namespace engine
class IStageRoute;

namespace SpinningTop {

class SpinningTopParamBase;

class SpinningTopBase : public engine::Behaviour {
 public:
  // Authored on the template.
  GameDefine::BridgePasser m_BridgePasser = GameDefine::BridgePasser::Player;
  engine::Rigidbody* m_Rigid = nullptr;
  engine::Transform* m_RotRoot = nullptr;  // carries the visible body; spun about its own up
  std::vector<engine::Collider*> m_ColliderList;

  // The visible spin runs while true; each subclass turns it on at the end of its set-up.
  bool IsRotateActive = false;

  GameDefine::BridgePasser BridgePasser() const { return m_BridgePasser; }
  const std::vector<engine::Collider*>& ColliderList() const { return m_ColliderList; }
  IStageRoute* Stage() const { return m_Stage; }
  // What the top was last blown away from; null before the first blow-off or once it is gone.
  engine::Transform* BlowOffTarget() const;
  bool IsBlowingAway() const { return m_IsBlowingAway; }
  bool IsActive() const { return m_IsActive; }
  virtual int CurrentStep() const = 0;
  // Written by the racer's controller, read by the top's physics steps.
  RacerControl& Control() { return m_Control; }
  const RacerControl& Control() const { return m_Control; }

  // Called once by the stage right after the top was placed.
  void Init(IStageRoute* stage);
  // Starts or stops the top's racing.
  virtual void SetActive(bool isActive) = 0;
  // Moves the top to `position` at rest, ends any blow-off and lets the racer pick up its
  // steering from there (a top that fell off or got wedged where it cannot get out).
  void PutBack(const engine::Vec3& position);

 protected:
  virtual void SetCurrentStep(int step) = 0;
  virtual void _Update() = 0;
  virtual void _FixedUpdate() = 0;
  virtual void _Init() = 0;
  // After PutBack: forget targets and states that belonged to the old place.
  virtual void OnPutBack() {}

  void SetIsActive(bool isActive) { m_IsActive = isActive; }
  void SetBaseParam(const SpinningTopParamBase* param) { m_Param = param; }
  // Pushes the body toward `move` (y included) and caps the resulting speed.
  void SetMove(const engine::Vec3& move, float maxMoveSpeed);
  // One physics step of driving as the control record asks.
  void DriveByControl() {
    if (m_Control.drive) SetMove(m_Control.move, m_Control.maxMoveSpeed);
  }
  // Throws the top away from `target` with a velocity change of `power` along the away direction,
  // axes of `overrideDirection` that are not 0 replacing it. `centralPoint` gets the midpoint.
  void BlowOff(engine::Transform& target, float power, engine::Vec3& centralPoint,
               std::optional<engine::Vec3> overrideDirection = std::nullopt);

  void Update() override;
  void FixedUpdate() override;

  const SpinningTopParamBase* m_Param = nullptr;

 private:
  RacerControl m_Control;
  IStageRoute* m_Stage = nullptr;
  engine::Ref<engine::SceneObject> m_BlowOffTarget;
  bool m_IsBlowingAway = false;
  bool m_IsActive = false;
};

}  // namespace SpinningTop
