/*
 * Paints the start, update and end colours of a sequence on one graphic, if that is set.
 */
#include "ui/UIGraphicColorChanger.h"

void UIGraphicColorChanger::Start() {
  DefaultColorReset();
  if (_playOnAwake) ChangeStart();
}

void UIGraphicColorChanger::OnEnable() {
  if (_playOnAwake) ChangeStart();
}

void UIGraphicColorChanger::Paint(engine::Rgba32 color) {
  if (engine::Graphic* g = _graphic.Get()) g->SetColor(color.ToColorF());
}
