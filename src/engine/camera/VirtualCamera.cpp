#include "engine/camera/VirtualCamera.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/InterpolatedBody.h"

namespace engine {
namespace {
uint64_t g_serial = 0;
}

VirtualCamera::~VirtualCamera() = default;

void VirtualCamera::SetFollow(Transform* target) {
  follow_.Reset(target ? &target->Object() : nullptr);
  snapNext_ = true;  // a new target is a warp, not a flight
}

void VirtualCamera::SetLookAt(Transform* target) {
  lookAt_.Reset(target ? &target->Object() : nullptr);
  snapNext_ = true;
}

void VirtualCamera::OnEnable() {
  activationSerial_ = ++g_serial;
  snapNext_ = true;
  GetWorld().Register(this);
}
void VirtualCamera::OnDisable() {
  GetWorld().Unregister(this);
}

void VirtualCamera::UpdateState(float dt, bool snap) {
  snap = snap || snapNext_;
  snapNext_ = false;
  Vec3 wanted = GetTransform().Position();
  // Where the target is drawn, so that the view moves as smoothly as the target looks.
  if (Transform* f = Follow()) wanted = InterpolatedBody::DrawnPositionOf(*f) + followOffset;
  if (snap || positionDamping <= 0) {
    statePosition_ = wanted;
  } else {
    // Frame-rate independent exponential approach.
    const float k = 1.0f - std::exp(-dt * 3.0f / positionDamping);
    statePosition_ += (wanted - statePosition_) * k;
  }
  if (Transform* l = LookAt()) {
    stateRotation_ =
        LookRotation(InterpolatedBody::DrawnPositionOf(*l) + lookAtOffset - statePosition_);
  } else {
    stateRotation_ = GetTransform().Rotation();
  }
  // Keep the object itself where the camera is, so gizmos and children follow.
  GetTransform().SetPositionAndRotation(statePosition_, stateRotation_);
}

}  // namespace engine
