/*
 * Switches a screen's alpha and touch blocking together, then calls the derived class's hook,
 * which therefore sees the finished state. Every step tolerates a missing alpha changer.
 */
#include "ui/UICanvasBase.h"

namespace {
constexpr float kLeaveFadeSeconds = 1.0f;
}

bool UICanvasBase::IsWaiting() const {
  const auto* changer = CanvasGroupAlphaChanger();
  return changer && changer->IsFading();
}

void UICanvasBase::Show() {
  if (auto* changer = CanvasGroupAlphaChanger()) {
    changer->SetAlpha(1);
    if (auto* group = changer->CanvasGroup()) group->SetBlocksRaycasts(true);
  }
  for (const auto& ref : m_ShowAnims)
    if (SimpleAnim* anim = ref.Get()) anim->Play(static_cast<int>(anim->_defaultClipIndex));
  DoShow();
}

void UICanvasBase::Hide() {
  if (auto* changer = CanvasGroupAlphaChanger()) {
    changer->SetAlpha(0);
    if (auto* group = changer->CanvasGroup()) group->SetBlocksRaycasts(false);
  }
  DoHide();
}

// Only starts the fade: touch blocking stays as it was and DoHide is not called. IsWaiting reports
// true while it runs.
void UICanvasBase::FadeOut() {
  if (auto* changer = CanvasGroupAlphaChanger()) changer->StartFade(0, kLeaveFadeSeconds);
}
