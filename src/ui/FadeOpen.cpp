/*
 * Starts the fade to 0 when a fade manager exists.
 */
#include "ui/FadeOpen.h"

#include "ui/FadeManager.h"

void FadeOpen::Start() {
  if (FadeManager* fade = FadeManager::Instance()) fade->StartFade(0.0f);
}
