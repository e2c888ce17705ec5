#include "ui/UIGame.h"

// Nothing to set up yet: the flow calls this once the stage exists.
void UIGame::Init() {}
