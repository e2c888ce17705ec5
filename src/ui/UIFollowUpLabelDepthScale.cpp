#include "ui/UIFollowUpLabelDepthScale.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

float UIFollowUpLabelDepthScale::ScaleForDepth(float depth, float referenceDistance,
                                               float minScale) {
  minScale = std::clamp(minScale, 0.0f, 1.0f);
  // Also catches NaN and non-positive reference distances: full size, never a vanished label.
  if (!(depth > referenceDistance) || !(referenceDistance > 0.0f)) return 1.0f;
  return std::clamp(referenceDistance / depth, minScale, 1.0f);
}

float UIFollowUpLabelDepthScale::AlphaForScale(float scale, float minScale, float minScaleAlpha) {
  minScale = std::clamp(minScale, 0.0f, 1.0f);
  minScaleAlpha = std::clamp(minScaleAlpha, 0.0f, 1.0f);
  if (minScale >= 1.0f) return 1.0f;
  const float t = std::clamp((scale - minScale) / (1.0f - minScale), 0.0f, 1.0f);
  return minScaleAlpha + (1.0f - minScaleAlpha) * t;
}

void UIFollowUpLabelDepthScale::Apply() {
  const UIFollowUpLabel* label = m_Label.Get();
  if (!label) return;
  const engine::Camera* camera = label->Camera();
  const engine::Transform* target = label->Target();
  // Without an anchor the label keeps the look it last had.
  if (!camera || !target) return;
  const float depth = camera->WorldToScreenPoint(target->Position()).z;
  const float scale = ScaleForDepth(depth, m_ReferenceDistance, m_MinScale);
  engine::Transform& self = label->Owner().GetTransform();
  const engine::Vec3 current = self.LocalScale();
  if (current.x != scale || current.y != scale) self.SetLocalScale({scale, scale, current.z});
  if (engine::CanvasGroup* group = m_CanvasGroup.Get())
    group->SetAlpha(AlphaForScale(scale, m_MinScale, m_MinScaleAlpha));
}
