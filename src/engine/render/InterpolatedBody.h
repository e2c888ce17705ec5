#pragma once
// Draws a physics-driven object between its last two physics states: physics steps at 50 Hz,
// the screen runs at 60, and without this every sixth frame shows no movement. The object's
// Transform is never touched (the simulation stays exactly as it is); its mesh renderers and a
// camera following it read the drawn pose instead.
//
// Put it on the object whose Transform the physics body moves; call AttachRenderers once the
// object's meshes exist.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

class World;

class InterpolatedBody : public Behaviour {
 public:
  // A move longer than this in one step is a teleport (a reset, a respawn): drawn at once.
  float m_MaxStep = 2.0f;

  // Between the pose before the last physics step and the pose now, by the fraction of the
  // next step the frame has already run.
  Vec3 DrawnPosition() const;
  Quat DrawnRotation() const;
  // Drawn pose times the inverse of the real one: what the object's meshes are drawn through.
  Mat4 DrawCorrection() const;

  // Where `t` is drawn: its body's drawn position when it carries one, else its position.
  static Vec3 DrawnPositionOf(const Transform& t);

  // A hit-stop: every body of `world` is drawn where it is drawn now for this frame and the next
  // `frames` frames, while the simulation runs on. A hold asked for during one lengthens it.
  static void HoldDrawnPoses(World& world, int frames);
  static bool DrawnPosesHeld(const World& world);

  // Pure helpers.
  static Vec3 Blend(const Vec3& before, const Vec3& now, float fraction, float maxStep);
  static Quat Blend(const Quat& before, const Quat& now, float fraction);

  // Points every mesh renderer under the object at this body.
  void AttachRenderers();

  void OnEnable() override;
  void FixedUpdate() override;

 private:
  bool Live() const;
  Vec3 BlendedPosition() const;
  Quat BlendedRotation() const;
  // True while a hold is on; takes the pose to hold on its first call in a hold.
  bool Held() const;

  Vec3 before_{0};
  Quat beforeRotation_{1, 0, 0, 0};
  bool hasBefore_ = false;
  // The pose of the hold numbered heldSerial_ (0: none yet).
  mutable uint32_t heldSerial_ = 0;
  mutable Vec3 heldPosition_{0};
  mutable Quat heldRotation_{1, 0, 0, 0};
};

}  // namespace engine
