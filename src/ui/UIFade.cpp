/*
 * Connects a colour changer to a panel: the changer's start and update events paint the panel, and
 * its end event finishes the fade. SetFade must come before StartFade, because it chooses the
 * state and loads the matching sequence.
 */
#include "ui/UIFade.h"

void UIFade::Awake() {
  SingletonComponent<UIFade>::Awake();
  // The panel only shows the fade; touches go to what lies under it.
  if (engine::Graphic* panel = _panelGraphic.Get()) panel->SetRaycastTarget(false);
  if (UIColorChanger* changer = _uiColorChanger.Get()) {
    startListener_ = changer->StartEvent.Add([this](engine::Rgba32 c) { ChangePanelColor(c); });
    updateListener_ = changer->UpdateEvent.Add([this](engine::Rgba32 c) { ChangePanelColor(c); });
    endListener_ = changer->EndEvent.Add([this](engine::Rgba32 c) { ChangeEnd(c); });
  }
}

// The listeners capture this object, so they must not stay on a changer that outlives it.
void UIFade::OnDestroy() {
  if (UIColorChanger* changer = _uiColorChanger.Get()) {
    changer->StartEvent.Remove(startListener_);
    changer->UpdateEvent.Remove(updateListener_);
    changer->EndEvent.Remove(endListener_);
  }
}

// None changes only the state and generation; the changer keeps its sequence.
void UIFade::SetFade(FadeState fadeState) {
  _state = fadeState;
  ++_fadeGeneration;
  UIColorChanger* changer = _uiColorChanger.Get();
  if (!changer) return;
  if (fadeState == FadeState::Out) changer->SetColorInfo(_fadeOutColorInfo);
  if (fadeState == FadeState::In) changer->SetColorInfo(_fadeInColorInfo);
}

void UIFade::StartFade() {
  if (_state == FadeState::None) return;
  UIColorChanger* changer = _uiColorChanger.Get();
  if (!changer) return;
  changer->ChangeStop();
  changer->ChangeStart();
}

void UIFade::ChangePanelColor(engine::Rgba32 color) {
  if (engine::Graphic* panel = _panelGraphic.Get()) panel->SetColor(color.ToColorF());
}

void UIFade::ChangeEnd(engine::Rgba32) {
  // Taken before the event. If a listener for a finished Out calls SetFade(In), the number moves
  // on and the state stays In instead of being reset to None.
  const uint32_t generation = _fadeGeneration;
  EndEvent.Raise(_state);
  // A listener that chained the next fade keeps it.
  if (generation == _fadeGeneration) _state = FadeState::None;
}
