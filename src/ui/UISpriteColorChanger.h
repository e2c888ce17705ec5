#pragma once
// A colour sequence painted on a sprite renderer; plays whenever it is enabled.
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/UIColorChanger.h"

class UISpriteColorChanger : public UIColorChanger {
 public:
  // Authored.
  engine::Ref<engine::SpriteRenderer> _graphic;

  void Start() override;
  void OnEnable() override { ChangeStart(); }

 protected:
  void OnStartColor(engine::Rgba32 color) override { Paint(color); }
  void OnUpdateColor(engine::Rgba32 color) override { Paint(color); }
  void OnEndColor(engine::Rgba32 color) override { Paint(color); }

 private:
  void Paint(engine::Rgba32 color);
};
