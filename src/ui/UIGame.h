#pragma once
// The in-race screen.
#include "ui/UICanvasBase.h"

class UIGame : public UICanvasBase {
 public:
  // Called by the flow once the stage exists; only looks up the game manager.
  void Init();
};
