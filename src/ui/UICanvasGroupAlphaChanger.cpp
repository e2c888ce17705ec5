#include "ui/UICanvasGroupAlphaChanger.h"

#include <algorithm>

#include "engine/core/World.h"

void UICanvasGroupAlphaChanger::SetAlpha(float alpha) {
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  _floatLerp.SetValue(alpha);
  if (engine::CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(alpha);
}

void UICanvasGroupAlphaChanger::StartFade(float endAlpha, float changeTime) {
  endAlpha = std::clamp(endAlpha, 0.0f, 1.0f);
  const engine::CanvasGroup* group = _canvasGroup.Get();
  // Without a group there is nothing to fade from; start at the end so the fade is a no-op.
  const float startAlpha = group ? group->Alpha() : endAlpha;
  _floatLerp.StartLerp(endAlpha, changeTime, startAlpha, nullptr, false);
  _isFading = true;
}

void UICanvasGroupAlphaChanger::Update() {
  if (!_isFading) return;
  _floatLerp.UpdateLerp(GetWorld().GetTime().DeltaTime());
  _isFading = _floatLerp.IsLerp();
  engine::CanvasGroup* group = _canvasGroup.Get();
  if (!group) return;
  group->SetAlpha(_floatLerp.Value());
  if (group->Alpha() == _floatLerp.EndValue()) EndEvent.Raise();
}
