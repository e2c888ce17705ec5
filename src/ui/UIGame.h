#pragma once
// The in-race screen.
#include "ui/UICanvasBase.h"

class UIGame : public UICanvasBase {
 public:
  // Called by the flow once the stage exists.
  void Init();
};
