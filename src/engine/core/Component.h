#pragma once
// A piece of behaviour attached to a scene object; the world calls its lifecycle hooks.
//
// Order for one component: Awake and OnEnable when its object is (or becomes) active, Start once
// before its first FixedUpdate/Update, then FixedUpdate per physics step and Update/LateUpdate per
// frame while active and enabled; OnDisable when it or its object turns off; OnDestroy at the end
// of the frame in which it was destroyed (only if it ever woke).
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class Collider;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& Owner() const { return *owner_; }
  Transform& GetTransform() const;
  World& GetWorld() const;

  // Enabled flag of this component alone; see IsActiveAndEnabled for "runs now".
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool HasStarted() const { return started_; }

  template <typename T>
  T* GetComponent() const;

  // Routines run after Update each frame, stop when the object is deactivated or destroyed.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The defaults mark the hook unused, so that the frame loop stops calling it.
  virtual void FixedUpdate() { unusedHooks_ |= kFixedUpdateHook; }
  virtual void Update() { unusedHooks_ |= kUpdateHook; }
  virtual void LateUpdate() { unusedHooks_ |= kLateUpdateHook; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Delivered after the physics step to components on the trigger collider's object.
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  // Delivered after the physics step to components on both solid bodies that started touching.
  virtual void OnCollisionEnter(Collider&) {}
  // A particle emitter on this object has finished.
  virtual void OnParticleSystemStopped() {}

 private:
  friend class SceneObject;
  friend class World;
  static constexpr uint8_t kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4;
  SceneObject* owner_ = nullptr;
  uint8_t unusedHooks_ = 0;
  // Hooks whose list it is leaving (marked by the running hook) or has left while it cannot run.
  uint8_t leavingHooks_ = 0;
  uint8_t absentHooks_ = 0;
  uint64_t hookOrder_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool started_ = false;
  bool startQueued_ = false;
};

// A component that can be switched on and off; the same hooks as Component.
class Behaviour : public Component {};

}  // namespace engine
