#pragma once
// An on/off switch: a click flips it while it is interactable and raises onValueChanged; its
// checkmark graphic shows exactly while it is on.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Toggle : public Behaviour, public IPointerClickHandler {
 public:
  Event<bool> onValueChanged;

  bool IsOn() const { return isOn_; }
  // Raises onValueChanged when the state changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  Graphic* Checkmark() const { return checkmark_.Get(); }
  void SetCheckmark(Graphic* g);
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  bool IsInteractable() const;

  void OnPointerClick(const PointerEventData& data) override;

 private:
  void ShowState();

  bool isOn_ = false;
  bool interactable_ = true;
  Ref<Graphic> checkmark_;
};

}  // namespace engine
