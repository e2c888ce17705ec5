#pragma once
// Scrolls a content rectangle inside a viewport by dragging: the content follows the pointer on
// the enabled axes and stops where its edges meet the viewport's (content smaller than the
// viewport stays at its start). The viewport should carry a ViewportMask so the content is cut
// at its edges. The content is expected anchored and pivoted at the viewport's top-left.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;

class ScrollView : public Behaviour, public IDragHandler {
 public:
  void SetViewport(RectTransform* viewport) { viewport_.Reset(viewport); }
  void SetContent(RectTransform* content) { content_.Reset(content); }
  RectTransform* Viewport() const { return viewport_.Get(); }
  RectTransform* Content() const { return content_.Get(); }
  bool Horizontal() const { return horizontal_; }
  void SetHorizontal(bool v) { horizontal_ = v; }
  bool Vertical() const { return vertical_; }
  void SetVertical(bool v) { vertical_ = v; }

  // How far the content has moved from its start (x left, y up), in pixels, within the limits.
  Vec2 ScrollOffset() const;
  void SetScrollOffset(Vec2 offset);
  // The largest offset on each axis: how far the content overhangs the viewport.
  Vec2 MaxScroll() const;

  void OnDrag(const PointerEventData& data) override;

 private:
  Ref<RectTransform> viewport_;
  Ref<RectTransform> content_;
  bool horizontal_ = false;
  bool vertical_ = true;
};

}  // namespace engine
