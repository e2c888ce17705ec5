/*
 * Turns drags into a new anchored position for the content. No offset is stored here: it is read
 * back from the content each time, and the limits are recomputed from the current sizes.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

Vec2 ScrollView::MaxScroll() const {
  const RectTransform* viewport = viewport_.Get();
  const RectTransform* content = content_.Get();
  if (!viewport || !content) return {0, 0};
  return glm::max(content->Size() - viewport->Size(), Vec2(0, 0));
}

// Content moves left to scroll right and up to scroll down, so offsets are x negated.
Vec2 ScrollView::ScrollOffset() const {
  const RectTransform* content = content_.Get();
  if (!content) return {0, 0};
  const Vec2 p = content->AnchoredPosition();
  return {-p.x, p.y};
}

void ScrollView::SetScrollOffset(Vec2 offset) {
  RectTransform* content = content_.Get();
  if (!content) return;
  const Vec2 max = MaxScroll();
  const Vec2 now = ScrollOffset();
  Vec2 next = glm::clamp(offset, Vec2(0, 0), max);
  // A locked axis ignores the requested offset and keeps its present one, lowered only when it
  // exceeds the limit: 80 with a limit of 50 becomes 50.
  if (!horizontal_) next.x = std::min(now.x, max.x);
  if (!vertical_) next.y = std::min(now.y, max.y);
  content->SetAnchoredPosition({-next.x, next.y});
}

void ScrollView::OnDrag(const PointerEventData& data) {
  if (!IsActiveAndEnabled()) return;
  SetScrollOffset(ScrollOffset() + Vec2(-data.delta.x, data.delta.y));
}

}  // namespace engine
