/*
 * Moves the object it sits on to the pose of the best enabled VirtualCamera. Each LateUpdate
 * advances the shake, chooses the live camera, updates it and hands its pose to Apply, directly or
 * blended from where the rig stood when the choice changed. The live camera and the blend state
 * carry over between frames, while Settle ends a blend at once.
 */
#include "engine/camera/CameraRig.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine {

// On equal priority the camera activated last wins: serial 5 beats serial 3. Null when none is
// enabled.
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
  // Turned by q, the offset runs along the camera's own right and up axes, never along its depth.
  const Vec3 shaken = p + q * Vec3(shakeOffset_.x, shakeOffset_.y, 0.0f);
  GetTransform().SetPositionAndRotation(shaken, q);
  if (auto* cam = GetComponent<Camera>()) cam->SetFieldOfView(fov);
}

void CameraRig::Shake(float amplitude, float duration) {
  if (!(amplitude > 0) || !(duration > 0)) return;
  const float left = shakeDuration_ > 0 ? 1.0f - shakeElapsed_ / shakeDuration_ : 0.0f;
  // A weaker shake does not cut off a stronger one: a quarter of the way through amplitude 1, a
  // new 0.5 is ignored and a new 0.8 takes over. Written as !(x > 0), the test above also turns
  // away NaN.
  if (left > 0 && amplitude < shakeAmplitude_ * left) return;
  shakeAmplitude_ = amplitude;
  shakeDuration_ = duration;
  shakeElapsed_ = 0;
}

void CameraRig::AdvanceShake(float dt) {
  shakeOffset_ = Vec2(0.0f);
  if (!(shakeDuration_ > 0)) return;
  shakeElapsed_ += dt;
  if (shakeElapsed_ >= shakeDuration_) {
    shakeDuration_ = 0;
    return;
  }
  // Two unrelated frequencies, so the camera trembles rather than swings; fading to nothing.
  const float fade = 1.0f - shakeElapsed_ / shakeDuration_;
  const float t = shakeElapsed_;
  // Weighted 0.8 / 0.6 so that the offset never passes the amplitude.
  shakeOffset_ = shakeAmplitude_ * fade * fade *
                 Vec2(0.8f * std::sin(t * 97.0f), 0.6f * std::sin(t * 131.0f + 1.3f));
}

void CameraRig::Settle() {
  VirtualCamera* live = live_.Get();
  // A pending change of camera is left to LateUpdate, which decides between cut and blend.
  if (!live || live != ChooseLive()) return;
  blending_ = false;
  live->UpdateState(0, true);
  Apply(live->StatePosition(), live->StateRotation(), live->fieldOfView);
}

void CameraRig::LateUpdate() {
  const float dt = GetWorld().GetTime().DeltaTime();
  AdvanceShake(dt);
  VirtualCamera* next = ChooseLive();
  if (next != live_.Get()) {
    // Read before Reset replaces it: without an earlier camera there is nothing to blend from. The
    // time check below also keeps a zero out of the later division.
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
    // Starting from the rig's own pose, not the old camera's, lets a switch in mid-blend go on
    // without a jump.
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
  // Slow at both ends: 0.25 becomes about 0.16, and 0.5 stays 0.5.
  if (activeBlend_.style == CameraBlendStyle::EaseInOut) t = t * t * (3 - 2 * t);
  Apply(glm::mix(fromPosition_, live->StatePosition(), t),
        glm::slerp(fromRotation_, live->StateRotation(), t),
        fromFov_ + (live->fieldOfView - fromFov_) * t);
  // This frame already used t = 1, so the change to the direct path does not show.
  if (blendElapsed_ >= activeBlend_.time) blending_ = false;
}

}  // namespace engine
