/*
 * Turns the depth of a label's anchor into an equal x and y scale and, where a canvas group is
 * set, an alpha. Apply runs the chain: DepthOf gives the depth, ScaleForDepth the scale, and
 * AlphaForScale works from that scale, not from the depth. DepthOf keeps its last result in
 * m_Depth, so a second Apply in one frame can reuse it.
 */
#include "ui/UIFollowUpLabelDepthScale.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

float UIFollowUpLabelDepthScale::ScaleForDepth(float depth, float referenceDistance,
                                               float minScale) {
  // std::clamp is undefined when its low bound exceeds its high one, and minScale is the low bound
  // below.
  minScale = std::clamp(minScale, 0.0f, 1.0f);
  // Also catches NaN and non-positive reference distances: full size, never a vanished label.
  if (!(depth > referenceDistance) || !(referenceDistance > 0.0f)) return 1.0f;
  // With reference 15 and minimum 0.5, depth 20 gives 0.75, while depth 60 gives 0.25 and is held
  // at 0.5.
  return std::clamp(referenceDistance / depth, minScale, 1.0f);
}

float UIFollowUpLabelDepthScale::AlphaForScale(float scale, float minScale, float minScaleAlpha) {
  minScale = std::clamp(minScale, 0.0f, 1.0f);
  minScaleAlpha = std::clamp(minScaleAlpha, 0.0f, 1.0f);
  // A minimum of 1 leaves no range to fade over, and the division below would be by zero.
  if (minScale >= 1.0f) return 1.0f;
  const float t = std::clamp((scale - minScale) / (1.0f - minScale), 0.0f, 1.0f);
  // With minScale 0.5 and minScaleAlpha 0.4, scale 0.75 gives t 0.5 and alpha 0.7.
  return minScaleAlpha + (1.0f - minScaleAlpha) * t;
}

float UIFollowUpLabelDepthScale::DepthOf(const engine::Camera& camera,
                                         const engine::Transform& target) {
  // The depth follows the camera's and the anchor's placement only.
  const uint64_t cameraVersion = camera.GetTransform().Version();
  const uint64_t targetVersion = target.Version();
  const int64_t frame = GetWorld().GetTime().FrameCount();
  Depth& d = m_Depth;
  if (d.frame != frame || d.camera != &camera || d.target != &target ||
      d.cameraVersion != cameraVersion || d.targetVersion != targetVersion) {
    d = {frame, &camera, &target, cameraVersion, targetVersion, camera.DepthOf(target.Position())};
  }
  return d.depth;
}

void UIFollowUpLabelDepthScale::Apply() {
  const UIFollowUpLabel* label = m_Label.Get();
  if (!label) return;
  const engine::Camera* camera = label->Camera();
  const engine::Transform* target = label->Target();
  // Without an anchor the label keeps the look it last had.
  if (!camera || !target) return;
  const float depth = DepthOf(*camera, *target);
  const float scale = ScaleForDepth(depth, m_ReferenceDistance, m_MinScale);
  engine::Transform& self = label->Owner().GetTransform();
  const engine::Vec3 current = self.LocalScale();
  if (current.x != scale || current.y != scale) self.SetLocalScale({scale, scale, current.z});
  if (engine::CanvasGroup* group = m_CanvasGroup.Get())
    group->SetAlpha(AlphaForScale(scale, m_MinScale, m_MinScaleAlpha));
}
