#pragma once
// The screen rectangle of a UI element, kept alongside its scene object's Transform.
//
// The rectangle is laid out against the parent's rectangle (or the whole screen for a root):
// the anchors pick a region of the parent (0..1 on each axis), the size delta is added to that
// region's size, and the pivot (0..1 inside the element) sits at the anchor reference point plus
// the anchored position. The Transform's local position carries the pivot's placement, so code
// may also move an element through its Transform (follow-up labels do); the anchored position
// is then read back from it.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/UiRect.h"

namespace engine {

class RectTransform : public Component {
 public:
  RectTransform();
  ~RectTransform() override;

  // A new scene object with a rect transform, placed under `parent` (or at the root) with its
  // local placement kept.
  static RectTransform* Create(World& world, std::string name, RectTransform* parent = nullptr);

  Vec2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(const Vec2& v);
  Vec2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(const Vec2& v);
  void SetAnchors(const Vec2& min, const Vec2& max);
  Vec2 Pivot() const { return pivot_; }
  void SetPivot(const Vec2& v);
  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(const Vec2& v);
  Vec2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(const Vec2& v);
  // Stretch over the parent: anchors 0..1, no size delta, no offset.
  void StretchToParent();

  // Size in local units: the parent's size over the anchor region plus the size delta.
  Vec2 Size() const;
  // The rectangle in the element's own local space, relative to its pivot.
  UiRect Rect() const;
  // The rectangle of the parent in the parent's local space; the screen for a root element.
  UiRect ParentRect() const;
  RectTransform* ParentRectTransform() const;

  // Corners in world space (screen pixels on a screen-space canvas): bottom-left, top-left,
  // top-right, bottom-right.
  void GetWorldCorners(Vec3 out[4]) const;
  // Bounds of the world corners.
  UiRect WorldRect() const;
  // Exact under rotation and scale: the point is taken into local space first.
  bool ContainsScreenPoint(const Vec2& screen) const;

  // Places the Transform from the anchored position; also re-run after the parent's rectangle
  // changed (the screen was resized). Recurses into child rect transforms.
  void ApplyLayout(bool recursive = false);

 private:
  Vec2 AnchorReference() const;
  void SyncFromTransform() const;
  // A size, pivot or anchor changed somewhere, or a rect transform came or went: every kept
  // rectangle may be stale.
  static void ForgetRects() { ++rectEpoch_; }

  static uint64_t rectEpoch_;
  // Rect() as last worked out, with what it was worked out from: the epoch, this transform's
  // version (a move or new parent up the chain bumps it) and the screen size.
  struct KeptRect {
    uint64_t epoch = 0;
    uint64_t version = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    UiRect rect;
  };
  mutable KeptRect kept_;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100.0f, 100.0f};
  mutable Vec2 anchoredPosition_{0.0f, 0.0f};
  // The local xy this component last wrote; a different value means the Transform was moved.
  mutable Vec2 appliedLocal_{0.0f, 0.0f};
  mutable bool applied_ = false;
};

}  // namespace engine
