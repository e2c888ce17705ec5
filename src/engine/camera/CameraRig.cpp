#include "engine/camera/CameraRig.h"

#include <algorithm>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine {

VirtualCamera* CameraRig::ChooseLive() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : GetWorld().Registered<VirtualCamera>()) {
    if (!v->IsActiveAndEnabled()) continue;
    if (!best || v->priority > best->priority ||
        (v->priority == best->priority && v->ActivationSerial() > best->ActivationSerial()))
      best = v;
  }
  return best;
}

void CameraRig::Apply(const Vec3& p, const Quat& q, float fov) {
  GetTransform().SetPositionAndRotation(p, q);
  if (auto* cam = GetComponent<Camera>()) cam->SetFieldOfView(fov);
}

void CameraRig::Settle() {
  VirtualCamera* live = live_.Get();
  if (!live || live != ChooseLive()) return;
  blending_ = false;
  live->UpdateState(0, true);
  Apply(live->StatePosition(), live->StateRotation(), live->fieldOfView);
}

void CameraRig::LateUpdate() {
  const float dt = GetWorld().GetTime().DeltaTime();
  VirtualCamera* next = ChooseLive();
  if (next != live_.Get()) {
    const bool hadLive = static_cast<bool>(live_);
    live_.Reset(next);
    if (!next) return;
    if (!hadLive || defaultBlend_.style == CameraBlendStyle::Cut || defaultBlend_.time <= 0) {
      blending_ = false;
      next->UpdateState(dt, true);
      Apply(next->StatePosition(), next->StateRotation(), next->fieldOfView);
      CameraCut.Raise(*this);
      return;
    }
    blending_ = true;
    blendElapsed_ = 0;
    activeBlend_ = defaultBlend_;
    fromPosition_ = GetTransform().Position();
    fromRotation_ = GetTransform().Rotation();
    auto* cam = GetComponent<Camera>();
    fromFov_ = cam ? cam->FieldOfView() : next->fieldOfView;
  }
  VirtualCamera* live = live_.Get();
  if (!live) return;
  live->UpdateState(dt, false);
  if (!blending_) {
    Apply(live->StatePosition(), live->StateRotation(), live->fieldOfView);
    return;
  }
  blendElapsed_ += dt;
  float t = std::clamp(blendElapsed_ / activeBlend_.time, 0.0f, 1.0f);
  if (activeBlend_.style == CameraBlendStyle::EaseInOut) t = t * t * (3 - 2 * t);
  Apply(glm::mix(fromPosition_, live->StatePosition(), t),
        glm::slerp(fromRotation_, live->StateRotation(), t),
        fromFov_ + (live->fieldOfView - fromFov_) * t);
  if (blendElapsed_ >= activeBlend_.time) blending_ = false;
}

}  // namespace engine
