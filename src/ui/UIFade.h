#pragma once
// A full-screen panel faded by a colour sequence: SetFade picks the fade-in or fade-out
// sequence and paints its first colour, StartFade plays it, EndEvent names the fade that ended.
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "framework/SingletonComponent.h"
#include "ui/ColorChangerSettingAsset.h"
#include "ui/UIColorChanger.h"

class UIFade : public SingletonComponent<UIFade> {
 public:
  enum class FadeState : int { None = 0, In = 1, Out = 2 };

  // Authored.
  engine::Ref<UIColorChanger> _uiColorChanger;
  ColorChangerSettingAssetPtr _fadeInColorInfo;
  ColorChangerSettingAssetPtr _fadeOutColorInfo;
  engine::Ref<engine::Graphic> _panelGraphic;

  engine::Event<FadeState> EndEvent;

  void SetFade(FadeState fadeState);
  // Does nothing until SetFade chose a fade.
  void StartFade();
  FadeState State() const { return _state; }

  void ChangePanelColor(engine::Rgba32 color);
  void ChangeEnd(engine::Rgba32 color);

  void Awake() override;
  void OnDestroy() override;

 private:
  FadeState _state = FadeState::None;
  // Bumped by SetFade, so the end of one fade can tell that the next one was set up meanwhile.
  uint32_t _fadeGeneration = 0;
  engine::EventHandle startListener_ = 0;
  engine::EventHandle updateListener_ = 0;
  engine::EventHandle endListener_ = 0;
};
