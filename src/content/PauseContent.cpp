#include "content/PauseContent.h"

#include "content/UiBuilder.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameManager.h"
#include "flow/GamePause.h"
#include "flow/UIPause.h"
#include "ui/PaddingSafeArea.h"
#include "ui/Texts.h"
#include "ui/UIButtonSound.h"

namespace content {

namespace {
using engine::RectTransform;
using widgets::Rgb;

// A wide switch on the pause screen whose caption the screen rewrites, with a knob in a track
// at its right end that shows on or off.
engine::Button* MakeSwitch(engine::World& world, const char* name, RectTransform* parent, float y,
                           engine::RichTextLabel*& caption, RectTransform*& knob,
                           engine::Image*& track) {
  engine::Button* button =
      widgets::MakeButton(world, name, parent, {0.5f, y}, {460, 84}, "", Rgb(70, 90, 140));
  caption = button->Owner().GetComponentInChildren<engine::RichTextLabel>();
  auto* rect = button->Owner().GetComponent<RectTransform>();
  // The caption keeps to the left of the switch.
  if (auto* text = caption ? caption->Owner().GetComponent<RectTransform>() : nullptr) {
    text->SetSizeDelta(text->SizeDelta() - engine::Vec2(96, 0));
    text->SetAnchoredPosition(text->AnchoredPosition() - engine::Vec2(44, 0));
  }
  RectTransform* trackRect = widgets::MakeRect(world, "Track", rect, {1, 0.5f}, {60, 32}, {-48, 0});
  track = widgets::AddPanel(*trackRect, Rgb(50, 56, 70), false);
  knob = widgets::MakeRect(world, "Knob", trackRect, {0.5f, 0.5f}, {26, 26});
  widgets::AddPanel(*knob, Rgb(245, 245, 250), false);
  AddButtonSound(*button);
  return button;
}
}  // namespace

GamePause* BuildPause(engine::World& world, GameManager& game) {
  engine::Canvas* canvas = widgets::MakeCanvas(world, "PauseCanvas", 20);
  RectTransform* root = canvas->Rect();
  auto* pause = world.CreateObject("GamePause")->AddComponent<GamePause>();
  auto* ui = canvas->Owner().AddComponent<UIPause>();
  pause->m_GameManager.Reset(&game);
  ui->m_GamePause.Reset(pause);

  // Top right, clear of the course ahead and the steering thumb, and of the notch.
  RectTransform* safe = widgets::MakeFullRect(world, "SafeArea", root);
  safe->Owner().AddComponent<PaddingSafeArea>();
  engine::Button* button = widgets::MakeButton(world, "PauseButton", safe, {1, 1}, {80, 80}, "II",
                                               Rgb(30, 40, 70, 0.7f));
  // Held by its corner, so that a button grown for a thumb grows into the screen.
  if (auto* corner = button->Owner().GetComponent<RectTransform>()) {
    corner->SetPivot({1, 1});
    corner->SetAnchoredPosition({-14, -8});
  }
  AddButtonSound(*button);
  auto* group = button->Owner().AddComponent<engine::CanvasGroup>();
  group->SetAlpha(0);
  group->SetInteractable(false);
  group->SetBlocksRaycasts(false);
  ui->m_PauseButtonGroup.Reset(group);
  ui->m_PauseButton.Reset(button);

  RectTransform* screen = widgets::MakeFullRect(world, "PauseScreen", root);
  // Dark over the frozen race, and it takes every touch so none steers.
  widgets::AddPanel(*screen, {0.02f, 0.03f, 0.08f, 0.72f}, true);
  // Spaced so that the buttons, grown for a thumb on a phone turned on its side, do not meet.
  RectTransform* inside = widgets::MakeFullRect(world, "SafeArea", screen);
  inside->Owner().AddComponent<PaddingSafeArea>();
  RectTransform* title = widgets::MakeRect(world, "Title", inside, {0.5f, 0.77f}, {520, 140});
  widgets::AddPlayerText(*title, "pause.title", 96, Rgb(255, 214, 64), 0.3f,
                         engine::TextAlignment::Center, true);
  engine::Button* resume =
      widgets::MakeButton(world, "ResumeButton", inside, {0.5f, 0.60f}, {380, 96},
                          ui::Texts::Get("pause.resume"), Rgb(40, 180, 90));
  engine::Button* retry =
      widgets::MakeButton(world, "RetryButton", inside, {0.5f, 0.47f}, {380, 96},
                          ui::Texts::Get("pause.retry"), Rgb(220, 80, 60));
  AddButtonSound(*resume);
  AddButtonSound(*retry);
  engine::RichTextLabel* soundCaption = nullptr;
  engine::RichTextLabel* vibrationCaption = nullptr;
  RectTransform *soundKnob = nullptr, *vibrationKnob = nullptr, *ghostKnob = nullptr;
  engine::Image *soundTrack = nullptr, *vibrationTrack = nullptr, *ghostTrack = nullptr;
  engine::Button* sound =
      MakeSwitch(world, "SoundSwitch", inside, 0.34f, soundCaption, soundKnob, soundTrack);
  engine::Button* vibration = MakeSwitch(world, "VibrationSwitch", inside, 0.21f, vibrationCaption,
                                         vibrationKnob, vibrationTrack);
  engine::RichTextLabel* ghostCaption = nullptr;
  engine::Button* ghost =
      MakeSwitch(world, "GhostSwitch", inside, 0.08f, ghostCaption, ghostKnob, ghostTrack);
  ui->m_SoundKnob.Reset(soundKnob);
  ui->m_SoundTrack.Reset(soundTrack);
  ui->m_VibrationKnob.Reset(vibrationKnob);
  ui->m_VibrationTrack.Reset(vibrationTrack);
  ui->m_GhostKnob.Reset(ghostKnob);
  ui->m_GhostTrack.Reset(ghostTrack);
  ui->m_Screen.Reset(&screen->Owner());
  ui->m_ResumeButton.Reset(resume);
  ui->m_RetryButton.Reset(retry);
  ui->m_SoundButton.Reset(sound);
  ui->m_SoundLabel.Reset(soundCaption);
  ui->m_VibrationButton.Reset(vibration);
  ui->m_VibrationLabel.Reset(vibrationCaption);
  ui->m_GhostButton.Reset(ghost);
  ui->m_GhostLabel.Reset(ghostCaption);
  screen->Owner().SetActive(false);
  return pause;
}

}  // namespace content
