/*
 * Holds an on/off state and enables the checkmark to match; SetIsOn ignores an unchanged state,
 * and otherwise updates the checkmark before raising the event.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Raise(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowState();
}

void Toggle::SetCheckmark(Graphic* g) {
  checkmark_.Reset(g);
  // A newly assigned graphic takes on the current state at once.
  ShowState();
}

bool Toggle::IsInteractable() const {
  return interactable_ && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(Owner());
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::ShowState() {
  if (Graphic* g = checkmark_.Get()) g->SetEnabled(isOn_);
}

}  // namespace engine
