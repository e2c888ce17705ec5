#pragma once
// A camera placement the rig can go live with: follows one target at an authored offset and
// looks at another. The rig drives it only while it is live.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

class VirtualCamera : public Behaviour {
 public:
  ~VirtualCamera() override;

  Transform* Follow() const { return follow_ ? &follow_->GetTransform() : nullptr; }
  void SetFollow(Transform* target);
  Transform* LookAt() const { return lookAt_ ? &lookAt_->GetTransform() : nullptr; }
  void SetLookAt(Transform* target);

  // Authored framing.
  Vec3 followOffset{0, 6, -9};    // world-space offset from the follow target
  Vec3 lookAtOffset{0, 0, 3};     // world-space offset from the look-at target
  float positionDamping = 0.12f;  // seconds to close most of the gap; 0 follows rigidly
  float fieldOfView = 55.0f;
  int priority = 10;

  // Where the camera stands and looks this frame.
  Vec3 StatePosition() const { return statePosition_; }
  Quat StateRotation() const { return stateRotation_; }
  // Moves the state one frame toward the framing; `snap` jumps there.
  void UpdateState(float dt, bool snap);
  // Order in which cameras were enabled; the latest wins among equal priorities.
  uint64_t ActivationSerial() const { return activationSerial_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<SceneObject> follow_;
  Ref<SceneObject> lookAt_;
  bool snapNext_ = true;
  Vec3 statePosition_{0};
  Quat stateRotation_{1, 0, 0, 0};
  uint64_t activationSerial_ = 0;
};

}  // namespace engine
