#include "engine/input/InputUiFeed.h"

#include "engine/input/InputService.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {

void InputUiFeed::Feed(UiEventSystem& events) {
  const InputState& state = input_.State();
  // Keys before pointers: a press that deselects the field ends the edit with this frame's text.
  const TextInputState& text = state.text;
  if (text.compositionChanged) events.Composition(text.composition);
  events.TextInput(text.typed);
  for (int i = 0; i < text.backspaces; ++i) events.Backspace();
  if (text.submit) events.Submit();
  // On a desktop the mouse stands for the finger; on a phone only touches count.
  if (state.desktop) {
    const MouseState& m = state.mouse;
    if (m.primaryPressed) events.PointerDown(m.position, 0);
    if (m.primaryHeld && !m.primaryPressed) events.PointerMove(m.position, 0);
    if (m.primaryReleased) events.PointerUp(m.position, 0);
    return;
  }
  for (const Touch& t : state.touches) {
    const int id = t.fingerId % UiEventSystem::kMaxPointers;
    switch (t.phase) {
      case TouchPhase::Began:
        events.PointerDown(t.position, id);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        events.PointerMove(t.position, id);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        events.PointerUp(t.position, id);
        break;
    }
  }
}

}  // namespace engine
