/*
 * Keeps a number within a range and mirrors it in the anchors of two optional rectangles. Pointer
 * events and the value and range setters funnel into Set, which clamps, stores, updates the
 * rectangles and only then raises the event, so listeners see the finished state.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::Clamp(float v) const {
  // NaN would pass through std::clamp, since its comparisons are all false.
  if (std::isnan(v)) v = min_;
  v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  return wholeNumbers_ ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
  Set(v, false);
}

void Slider::Set(float v, bool notify) {
  const float next = Clamp(v);
  const bool changed = next != value_;
  value_ = next;
  // Runs even when the value is unchanged, because a new minimum or maximum still shifts its
  // normalized position.
  ShowValue();
  if (changed && notify) onValueChanged.Raise(value_);
}

// A changed range or rounding moves a value that no longer fits, and says so.
void Slider::SetMinValue(float v) {
  min_ = v;
  Set(value_, true);
}

void Slider::SetMaxValue(float v) {
  max_ = v;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool v) {
  wholeNumbers_ = v;
  if (v) {
    // Whole bounds keep the rounded value inside the range; 0.4 to 2.6 becomes 0 to 3.
    min_ = std::round(min_);
    max_ = std::round(max_);
  }
  Set(value_, true);
}

float Slider::NormalizedValue() const {
  if (max_ == min_) return 0;
  // Also holds for a reversed range: 7.5 between 10 and 0 gives -2.5 / -10 = 0.25.
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetFillRect(RectTransform* rect) {
  fill_.Reset(rect);
  ShowValue();
}

void Slider::SetHandleRect(RectTransform* rect) {
  handle_.Reset(rect);
  ShowValue();
}

bool Slider::IsInteractable() const {
  return interactable_ && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(Owner());
}

void Slider::OnPointerDown(const PointerEventData& data) {
  FollowPointer(data.position);
}

void Slider::OnBeginDrag(const PointerEventData& data) {
  FollowPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
  FollowPointer(data.position);
}

void Slider::FollowPointer(const Vec2& screen) {
  if (!IsInteractable()) return;
  const RectTransform* rect = GetComponent<RectTransform>();
  if (!rect) return;
  const UiRect r = rect->WorldRect();
  if (r.width <= 0) return;
  const float t = std::clamp((screen.x - r.x) / r.width, 0.0f, 1.0f);
  // A quarter of the way along a range of 10 to 20 gives 12.5, which Clamp rounds to 13 on a
  // whole-number slider.
  SetValue(min_ + (max_ - min_) * t);
}

void Slider::ShowValue() {
  const float t = NormalizedValue();
  if (RectTransform* fill = fill_.Get()) fill->SetAnchors({0, 0}, {t, 1});
  if (RectTransform* handle = handle_.Get()) {
    handle->SetAnchors({t, 0}, {t, 1});
    handle->SetAnchoredPosition({0, 0});
  }
}

}  // namespace engine
