#pragma once
// What the UI event system tells the elements under a pointer, and the handler interfaces it
// looks for. A handler is found on the hit element or the nearest parent that has one, among
// components that are active and enabled.
#include <string_view>

#include "engine/core/MathTypes.h"

namespace engine {

class SceneObject;

struct PointerEventData {
  int pointerId = 0;
  Vec2 position{0, 0};
  Vec2 pressPosition{0, 0};
  // Movement since the previous event of this pointer (drags).
  Vec2 delta{0, 0};
  // The element the raycast hit (not necessarily the handler's own object).
  SceneObject* target = nullptr;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

// Sent to the element that took the press, wherever the pointer is lifted.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// Sent when the pointer is lifted over the same handler that took the press.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& data) = 0;
};

// Sent when a pointer leaves an element: it moved off, or it was lifted without a click.
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& data) = 0;
};

// Drags: once a held pointer has moved past the drag threshold, the nearest drag handler above the
// pressed element hears begin, then every move, then end when the pointer is lifted. A press that
// became a drag does not click.
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& data) = 0;
};

// Keyboard text for the selected element (an input field): typed text, the IME's composition in
// progress, backspace and enter. Deselect comes when another element is pressed.
class ITextInputHandler {
 public:
  virtual ~ITextInputHandler() = default;
  virtual void OnTextInput(std::string_view text) = 0;
  virtual void OnComposition(std::string_view text) = 0;
  virtual void OnBackspace() = 0;
  virtual void OnSubmit() = 0;
  virtual void OnDeselect() = 0;
};

}  // namespace engine
