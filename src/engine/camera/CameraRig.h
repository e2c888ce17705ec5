#pragma once
// Sits on the main camera and places it from the live virtual camera: the enabled one with the
// highest priority (the latest enabled among equals). A change of live camera either cuts or
// blends with the default blend; a cut raises CameraCut.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace engine {

class VirtualCamera;

enum class CameraBlendStyle { Cut = 0, EaseInOut = 1, Linear = 2 };

struct CameraBlend {
  CameraBlendStyle style = CameraBlendStyle::EaseInOut;
  float time = 0.8f;
};

class CameraRig : public Behaviour {
 public:
  CameraBlend DefaultBlend() const { return defaultBlend_; }
  void SetDefaultBlend(const CameraBlend& b) { defaultBlend_ = b; }
  VirtualCamera* LiveCamera() const { return live_.Get(); }
  bool IsBlending() const { return blending_; }

  // Raised with the rig when it cuts to a new live camera (also for the very first one).
  Event<CameraRig&> CameraCut;

  // Places the camera on the live camera's framing at once, ending any blend: for a warp, such
  // as a new follow target, that must not show one frame from the old place.
  void Settle();

  // A brief shake on top of the framing: up to `amplitude` world units across the view, fading
  // out over `duration` seconds of game time (so it stands still while the game is paused). A
  // weaker shake asked for during a stronger one is dropped. The pattern is fixed: no random
  // numbers are drawn, so the race's random stream is untouched.
  void Shake(float amplitude, float duration);
  // The shake's offset of the camera this frame, in its own right/up axes.
  Vec2 ShakeOffset() const { return shakeOffset_; }

  void LateUpdate() override;

 private:
  VirtualCamera* ChooseLive() const;
  void Apply(const Vec3& p, const Quat& q, float fov);
  void AdvanceShake(float dt);

  CameraBlend defaultBlend_;
  Ref<VirtualCamera> live_;
  bool blending_ = false;
  float blendElapsed_ = 0;
  CameraBlend activeBlend_;
  Vec3 fromPosition_{0};
  Quat fromRotation_{1, 0, 0, 0};
  float fromFov_ = 60;
  float shakeAmplitude_ = 0;
  float shakeDuration_ = 0;
  float shakeElapsed_ = 0;
  Vec2 shakeOffset_{0};
};

}  // namespace engine
