/*
 * Links the pause widgets to GamePause and PlayerSettings. The pause, resume and retry clicks only
 * ask GamePause to act; the screen itself follows PauseScreenEvent. Update polls whether pausing
 * is possible and, while the screen is up, what the settings hold. The m_Shown values remember
 * what was last drawn, so widgets are written only on a change. Handles taken in Start are given
 * back in OnDestroy.
 */
#include "flow/UIPause.h"

#include "engine/core/SceneObject.h"
#include "engine/text/RichTextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "feedback/PlayerSettings.h"
#include "flow/GamePause.h"
#include "ui/Texts.h"
#include "ui/UIFollowUpLabelManager.h"
#include "ui/UIGainPopups.h"

bool UIPause::IsScreenShown() const {
  const engine::SceneObject* screen = m_Screen.Get();
  return screen && screen->ActiveSelf();
}

// Answers from what Update last recorded, not from the group; before the first Update the value is
// -1, which reads as not shown.
bool UIPause::IsPauseButtonShown() const {
  return m_ShownButton == 1;
}

void UIPause::ShowPauseScreen(bool show) {
  // Read before SetActive, which alters the very state compared here.
  const bool changes = IsScreenShown() != show;
  if (engine::SceneObject* screen = m_Screen.Get()) screen->SetActive(show);
  // The dim is see-through: bright labels and pops would read through it over the buttons.
  if (changes) {
    if (auto* labels = UIFollowUpLabelManager::Instance()) labels->SetLabelsShown(!show);
    if (auto* pops = UIGainPopups::Instance()) pops->SetShown(!show);
  }
  // Refreshed on opening as well as in Update, so the switches are right from the moment the
  // screen appears.
  if (show) RefreshSwitches();
}

// The stored callback captures this component, so the handle has to be kept for OnDestroy to
// remove it. A missing button is skipped and its handle stays 0.
void UIPause::Subscribe(engine::Ref<engine::Button>& button, engine::EventHandle& handle,
                        void (UIPause::*onClick)()) {
  if (engine::Button* b = button.Get())
    handle = b->onClick.Add([this, onClick] { (this->*onClick)(); });
}

void UIPause::Start() {
  Subscribe(m_PauseButton, m_PauseHandle, &UIPause::OnPause);
  Subscribe(m_ResumeButton, m_ResumeHandle, &UIPause::OnResume);
  Subscribe(m_RetryButton, m_RetryHandle, &UIPause::OnRetry);
  Subscribe(m_SoundButton, m_SoundHandle, &UIPause::OnSound);
  Subscribe(m_VibrationButton, m_VibrationHandle, &UIPause::OnVibration);
  Subscribe(m_GhostButton, m_GhostHandle, &UIPause::OnGhost);
  if (GamePause* pause = m_GamePause.Get())
    m_PauseScreenHandle = pause->PauseScreenEvent.Add([this](bool show) { ShowPauseScreen(show); });
  // Closes the screen even if the scene was saved with it active.
  ShowPauseScreen(false);
}

// A button or the GamePause may already be gone when this runs, so each reference is checked
// before its handle is removed. Any new Subscribe in Start needs its counterpart here, or a
// surviving button would call into a destroyed component.
void UIPause::OnDestroy() {
  const auto remove = [](engine::Ref<engine::Button>& button, engine::EventHandle handle) {
    if (engine::Button* b = button.Get()) b->onClick.Remove(handle);
  };
  remove(m_PauseButton, m_PauseHandle);
  remove(m_ResumeButton, m_ResumeHandle);
  remove(m_RetryButton, m_RetryHandle);
  remove(m_SoundButton, m_SoundHandle);
  remove(m_VibrationButton, m_VibrationHandle);
  remove(m_GhostButton, m_GhostHandle);
  if (GamePause* pause = m_GamePause.Get()) pause->PauseScreenEvent.Remove(m_PauseScreenHandle);
}

void UIPause::Update() {
  // The button is there only while pausing is possible.
  const GamePause* pause = m_GamePause.Get();
  const bool canPause = pause && pause->CanPause();
  // Both -1 and 0 count as hidden, so the group is written only when the state flips, the first
  // time when pausing becomes possible.
  if (canPause != (m_ShownButton == 1)) {
    m_ShownButton = canPause ? 1 : 0;
    if (engine::CanvasGroup* group = m_PauseButtonGroup.Get()) {
      // Alpha alone would leave an invisible button that still takes touches, so interaction and
      // raycasts are switched with it.
      group->SetAlpha(canPause ? 1.0f : 0.0f);
      group->SetInteractable(canPause);
      group->SetBlocksRaycasts(canPause);
    }
  }
  // Catches settings changed by other code while the screen is open; when nothing changed, only
  // comparisons are done.
  if (IsScreenShown()) RefreshSwitches();
}

namespace {
void ShowSwitch(engine::RectTransform* knob, engine::Image* track, bool on) {
  // Offset to either side of the centre: the knob sits at 14 for on and -14 for off, 28 units
  // apart.
  constexpr float kTravel = 14;
  if (knob) knob->SetAnchoredPosition({on ? kTravel : -kTravel, 0});
  if (track)
    track->SetColor(on ? engine::ColorF{0.3f, 0.78f, 0.42f, 1}
                       : engine::ColorF{0.2f, 0.22f, 0.28f, 1});
}
}  // namespace

void UIPause::RefreshSwitches() {
  const PlayerSettings* settings = PlayerSettings::InstanceOrNull();
  // The condition groups as (settings && !on) ? 0 : 1, so without settings each switch reads as
  // on. The result is 0 or 1 and the stored value starts at -1, so the first refresh always draws.
  const int sound = settings && !settings->SoundOn() ? 0 : 1;
  const int vibration = settings && !settings->VibrationOn() ? 0 : 1;
  const int ghost = settings && !settings->GhostOn() ? 0 : 1;
  if (sound != m_ShownSound) {
    m_ShownSound = sound;
    if (auto* label = m_SoundLabel.Get())
      ui::SetPlayerText(*label, ui::Texts::Get(sound ? "pause.sound_on" : "pause.sound_off"), true);
    ShowSwitch(m_SoundKnob.Get(), m_SoundTrack.Get(), sound != 0);
  }
  if (vibration != m_ShownVibration) {
    m_ShownVibration = vibration;
    if (auto* label = m_VibrationLabel.Get())
      ui::SetPlayerText(
          *label, ui::Texts::Get(vibration ? "pause.vibration_on" : "pause.vibration_off"), true);
    ShowSwitch(m_VibrationKnob.Get(), m_VibrationTrack.Get(), vibration != 0);
  }
  if (ghost != m_ShownGhost) {
    m_ShownGhost = ghost;
    if (auto* label = m_GhostLabel.Get())
      ui::SetPlayerText(*label, ui::Texts::Get(ghost ? "pause.ghost_on" : "pause.ghost_off"), true);
    ShowSwitch(m_GhostKnob.Get(), m_GhostTrack.Get(), ghost != 0);
  }
}

void UIPause::OnPause() {
  if (GamePause* pause = m_GamePause.Get()) pause->Pause();
}

void UIPause::OnResume() {
  if (GamePause* pause = m_GamePause.Get()) pause->Resume();
}

void UIPause::OnRetry() {
  if (GamePause* pause = m_GamePause.Get()) pause->Retry();
}

// Flips the stored setting, then redraws from the settings instead of from the click, so the
// switch shows what is really held. Without settings nothing flips. The vibration and ghost
// handlers work the same way.
void UIPause::OnSound() {
  if (PlayerSettings* settings = PlayerSettings::Instance())
    settings->SetSoundOn(!settings->SoundOn());
  RefreshSwitches();
}

void UIPause::OnVibration() {
  if (PlayerSettings* settings = PlayerSettings::Instance())
    settings->SetVibrationOn(!settings->VibrationOn());
  RefreshSwitches();
}

void UIPause::OnGhost() {
  if (PlayerSettings* settings = PlayerSettings::Instance())
    settings->SetGhostOn(!settings->GhostOn());
  RefreshSwitches();
}
