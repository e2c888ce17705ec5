#pragma once
// Shrinks (and fades) a follow-up label with its anchor's depth in front of the label's camera,
// so that labels far down the course stay small and clear of each other while near ones keep
// their authored size. Runs after the label has followed, once per frame.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/UIFollowUpLabel.h"

class UIFollowUpLabelDepthScale : public engine::Behaviour {
 public:
  // Authored.
  engine::Ref<UIFollowUpLabel> m_Label;
  // Optional: the group whose alpha fades with the scale.
  engine::Ref<engine::CanvasGroup> m_CanvasGroup;
  // Up to this depth the label keeps full size; beyond it shrinks as 1 / depth, like the world.
  float m_ReferenceDistance = 15.0f;
  float m_MinScale = 0.5f;
  // Alpha at the smallest scale; full alpha at full size, linear in between.
  float m_MinScaleAlpha = 1.0f;

  // Scale for an anchor `depth` units in front of the camera (behind it or at it: full size).
  static float ScaleForDepth(float depth, float referenceDistance, float minScale);
  static float AlphaForScale(float scale, float minScale, float minScaleAlpha);

  // Sizes the label for its anchor's depth now (the label layout calls it before it measures).
  void Apply();
  void LateUpdate() override { Apply(); }

 private:
  // The anchor's depth and what it came from, this frame: the layout and this component's own
  // late step both size the label, mostly with neither the camera nor the anchor moved between.
  struct Depth {
    int64_t frame = -1;
    const engine::Camera* camera = nullptr;
    const engine::Transform* target = nullptr;
    uint64_t cameraVersion = 0, targetVersion = 0;
    float depth = 0.0f;
  };
  Depth m_Depth;
  float DepthOf(const engine::Camera& camera, const engine::Transform& target);
};
