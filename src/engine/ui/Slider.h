#pragma once
// A value between a minimum and a maximum, left to right along its own rectangle: pressing or
// dragging puts the value under the pointer. Whole-number sliders round to integers. The fill
// rectangle grows from the left edge to the value and the handle sits on it; both are optional.
// Every change of the value (from the pointer or from code) raises onValueChanged.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;

class Slider : public Behaviour,
               public IPointerDownHandler,
               public IBeginDragHandler,
               public IDragHandler {
 public:
  Event<float> onValueChanged;

  float Value() const { return value_; }
  // Clamped to the range (rounded on a whole-number slider); raises when the value changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float MinValue() const { return min_; }
  void SetMinValue(float v);
  float MaxValue() const { return max_; }
  void SetMaxValue(float v);
  bool WholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool v);
  // 0 at the minimum, 1 at the maximum.
  float NormalizedValue() const;

  void SetFillRect(RectTransform* rect);
  void SetHandleRect(RectTransform* rect);
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  bool IsInteractable() const;

  void OnPointerDown(const PointerEventData& data) override;
  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void FollowPointer(const Vec2& screen);
  void ShowValue();

  float min_ = 0;
  float max_ = 1;
  float value_ = 0;
  bool wholeNumbers_ = false;
  bool interactable_ = true;
  Ref<RectTransform> fill_;
  Ref<RectTransform> handle_;
};

}  // namespace engine
