#pragma once
// Sets or tweens the alpha of one canvas group; screens fade out through it.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "motion/FloatLerp.h"

class UICanvasGroupAlphaChanger : public engine::Behaviour {
 public:
  // Authored.
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  // Raised after a fade step that leaves the alpha at the fade's end value.
  engine::Event<> EndEvent;

  engine::CanvasGroup* CanvasGroup() const { return _canvasGroup.Get(); }
  bool IsFading() const { return _isFading; }

  // Clamped to 0..1 and applied at once; a running fade ends at the next step.
  void SetAlpha(float alpha);
  // From the group's current alpha to endAlpha (clamped) over changeTime seconds, starting with
  // the next per-frame step.
  void StartFade(float endAlpha, float changeTime);

  void Update() override;

 private:
  FloatLerp _floatLerp;
  bool _isFading = false;
};
