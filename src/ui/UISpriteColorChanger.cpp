/*
 * Resets to the default colour, then starts the sequence; without a renderer nothing is painted.
 */
#include "ui/UISpriteColorChanger.h"

void UISpriteColorChanger::Start() {
  DefaultColorReset();
  ChangeStart();
}

void UISpriteColorChanger::Paint(engine::Rgba32 color) {
  if (engine::SpriteRenderer* r = _graphic.Get()) r->SetColor(color.ToColorF());
}
