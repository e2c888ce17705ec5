#pragma once
// A colour sequence painted on a UI graphic; optionally plays whenever it is enabled.
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "ui/UIColorChanger.h"

class UIGraphicColorChanger : public UIColorChanger {
 public:
  // Authored.
  engine::Ref<engine::Graphic> _graphic;
  bool _playOnAwake = false;

  void Start() override;
  void OnEnable() override;

 protected:
  void OnStartColor(engine::Rgba32 color) override { Paint(color); }
  void OnUpdateColor(engine::Rgba32 color) override { Paint(color); }
  void OnEndColor(engine::Rgba32 color) override { Paint(color); }

 private:
  void Paint(engine::Rgba32 color);
};
