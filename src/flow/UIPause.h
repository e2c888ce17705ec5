#pragma once
// The pause button shown during a race, and the pause screen over the frozen race: go on, start
// the stage again, and the player's sound, vibration and ghost switches.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Button;
class CanvasGroup;
class RichTextLabel;
class SceneObject;
}  // namespace engine
class GamePause;

class UIPause : public engine::Behaviour {
 public:
  // Authored.
  engine::Ref<GamePause> m_GamePause;
  // Shown and hidden through its group: the button stays active, so showing it mid-race
  // starts nothing.
  engine::Ref<engine::CanvasGroup> m_PauseButtonGroup;
  engine::Ref<engine::Button> m_PauseButton;
  engine::Ref<engine::SceneObject> m_Screen;
  engine::Ref<engine::Button> m_ResumeButton;
  engine::Ref<engine::Button> m_RetryButton;
  engine::Ref<engine::Button> m_SoundButton;
  engine::Ref<engine::RichTextLabel> m_SoundLabel;
  engine::Ref<engine::Button> m_VibrationButton;
  engine::Ref<engine::RichTextLabel> m_VibrationLabel;
  engine::Ref<engine::Button> m_GhostButton;
  engine::Ref<engine::RichTextLabel> m_GhostLabel;
  // Optional: a switch's knob (moved right for on) and the track it slides in (lit for on), so
  // the state shows at a glance and not only in the caption's word.
  engine::Ref<engine::RectTransform> m_SoundKnob;
  engine::Ref<engine::Image> m_SoundTrack;
  engine::Ref<engine::RectTransform> m_VibrationKnob;
  engine::Ref<engine::Image> m_VibrationTrack;
  engine::Ref<engine::RectTransform> m_GhostKnob;
  engine::Ref<engine::Image> m_GhostTrack;

  bool IsScreenShown() const;
  bool IsPauseButtonShown() const;
  void ShowPauseScreen(bool show);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Subscribe(engine::Ref<engine::Button>& button, engine::EventHandle& handle,
                 void (UIPause::*onClick)());
  void OnPause();
  void OnResume();
  void OnRetry();
  void OnSound();
  void OnVibration();
  void OnGhost();
  void RefreshSwitches();

  engine::EventHandle m_PauseScreenHandle = 0;
  engine::EventHandle m_PauseHandle = 0, m_ResumeHandle = 0, m_RetryHandle = 0, m_SoundHandle = 0,
                      m_VibrationHandle = 0, m_GhostHandle = 0;
  // What the switch labels show now: -1 before the first refresh.
  int m_ShownSound = -1;
  int m_ShownVibration = -1;
  int m_ShownGhost = -1;
  int m_ShownButton = -1;
};
