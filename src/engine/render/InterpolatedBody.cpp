/*
 * Works out where a physics-stepped object is drawn, without writing to its Transform. FixedUpdate
 * records the pose before each step, and the drawn pose is blended from that to the current one by
 * the world's fixed-step fraction. A hold, stored per world, freezes the result: each body keeps
 * its own copy of the blended pose, taken when first asked during that hold.
 */
#include "engine/render/InterpolatedBody.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {
struct DrawHold {
  int64_t lastFrame = -1;  // the last frame drawn held
  // The first hold gets 1, so a body's initial heldSerial_ of 0 matches no hold.
  uint32_t serial = 0;
};

const DrawHold* ActiveHold(const World& world) {
  const DrawHold* hold = world.FindLocal<DrawHold>();
  // lastFrame itself still counts as held.
  return hold && world.GetTime().FrameCount() <= hold->lastFrame ? hold : nullptr;
}
}  // namespace

void InterpolatedBody::HoldDrawnPoses(World& world, int frames) {
  if (frames <= 0) return;
  DrawHold& hold = world.Local<DrawHold>();
  const int64_t now = world.GetTime().FrameCount();
  // A new hold (not one lengthened) takes fresh poses.
  if (now > hold.lastFrame) ++hold.serial;
  // A hold of 5 asked for at frame 100 lasts through 105; 3 more at frame 103 extend it to 106,
  // while 1 more would change nothing.
  hold.lastFrame = std::max(hold.lastFrame, now + frames);
}

bool InterpolatedBody::DrawnPosesHeld(const World& world) {
  return ActiveHold(world) != nullptr;
}

bool InterpolatedBody::Held() const {
  const DrawHold* hold = ActiveHold(GetWorld());
  if (!hold) return false;
  // A different serial means the stored pose belongs to an earlier hold.
  if (heldSerial_ != hold->serial) {
    heldPosition_ = BlendedPosition();
    heldRotation_ = BlendedRotation();
    heldSerial_ = hold->serial;
  }
  return true;
}

Vec3 InterpolatedBody::Blend(const Vec3& before, const Vec3& now, float fraction, float maxStep) {
  // A move of exactly maxStep still blends; the negated test sends a NaN distance to the current
  // pose.
  if (!(glm::length(now - before) <= maxStep)) return now;
  return glm::mix(before, now, std::clamp(fraction, 0.0f, 1.0f));
}

Quat InterpolatedBody::Blend(const Quat& before, const Quat& now, float fraction) {
  return glm::slerp(before, now, std::clamp(fraction, 0.0f, 1.0f));
}

bool InterpolatedBody::Live() const {
  // Until a first FixedUpdate after enabling there is no earlier pose, and the real one is drawn.
  return hasBefore_ && IsActiveAndEnabled();
}

void InterpolatedBody::OnEnable() {
  // Appearing (or coming back) starts from where it is: nothing to blend from.
  hasBefore_ = false;
}

void InterpolatedBody::FixedUpdate() {
  // Before this step's physics: after the last step of the frame this is the state before it.
  const Transform& t = GetTransform();
  before_ = t.Position();
  beforeRotation_ = t.Rotation();
  hasBefore_ = true;
}

Vec3 InterpolatedBody::DrawnPosition() const {
  if (!Live()) return GetTransform().Position();
  return Held() ? heldPosition_ : BlendedPosition();
}

Quat InterpolatedBody::DrawnRotation() const {
  if (!Live()) return GetTransform().Rotation();
  return Held() ? heldRotation_ : BlendedRotation();
}

Vec3 InterpolatedBody::BlendedPosition() const {
  const Vec3 now = GetTransform().Position();
  return Blend(before_, now, GetWorld().GetTime().FixedStepFraction(), m_MaxStep);
}

Quat InterpolatedBody::BlendedRotation() const {
  const Quat now = GetTransform().Rotation();
  // A teleport snaps the rotation along with the position.
  if (!(glm::length(GetTransform().Position() - before_) <= m_MaxStep)) return now;
  return Blend(beforeRotation_, now, GetWorld().GetTime().FixedStepFraction());
}

Mat4 InterpolatedBody::DrawCorrection() const {
  if (!Live()) return Mat4(1.0f);
  const Transform& t = GetTransform();
  const Mat4 drawn = glm::translate(Mat4(1.0f), DrawnPosition()) * glm::mat4_cast(DrawnRotation());
  const Mat4 real = glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  // The inverse takes a world position back into the object's unscaled frame, and drawn places it
  // again. With no rotation, a real x of 10 and a drawn x of 9.6 shift the mesh by -0.4. Neither
  // matrix holds scale, so the mesh keeps its own.
  return drawn * glm::inverse(real);
}

void InterpolatedBody::AttachRenderers() {
  std::vector<MeshRenderer*> renderers;
  Owner().GetComponentsInChildren(renderers, true);
  // Reaches only the renderers found now; meshes added later need another call.
  for (MeshRenderer* r : renderers) r->SetDrawBody(this);
}

Vec3 InterpolatedBody::DrawnPositionOf(const Transform& t) {
  if (const auto* body = t.Object().GetComponent<InterpolatedBody>()) return body->DrawnPosition();
  return t.Position();
}

}  // namespace engine
