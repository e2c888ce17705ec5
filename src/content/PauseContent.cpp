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
#include "ui/Texts.h"
#include "ui/UIButtonSound.h"

namespace content {

namespace {
using engine::RectTransform;
using widgets::Rgb;

// A wide switch on the pause screen whose caption the screen rewrites.
engine::Button* MakeSwitch(engine::World& world, const char* name, RectTransform* parent, float y,
                           engine::RichTextLabel*& caption) {
  engine::Button* button =
      widgets::MakeButton(world, name, parent, {0.5f, y}, {380, 84}, "", Rgb(70, 90, 140));
  caption = button->Owner().GetComponentInChildren<engine::RichTextLabel>();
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

  // Top right, clear of the course ahead and the steering thumb.
  engine::Button* button = widgets::MakeButton(world, "PauseButton", root, {0.9f, 0.95f}, {80, 80},
                                               "II", Rgb(30, 40, 70, 0.7f));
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
  RectTransform* title = widgets::MakeRect(world, "Title", screen, {0.5f, 0.72f}, {520, 140});
  widgets::AddPlayerText(*title, "pause.title", 96, Rgb(255, 214, 64), 0.3f,
                         engine::TextAlignment::Center, true);
  engine::Button* resume =
      widgets::MakeButton(world, "ResumeButton", screen, {0.5f, 0.56f}, {380, 96},
                          ui::Texts::Get("pause.resume"), Rgb(40, 180, 90));
  engine::Button* retry =
      widgets::MakeButton(world, "RetryButton", screen, {0.5f, 0.45f}, {380, 96},
                          ui::Texts::Get("pause.retry"), Rgb(220, 80, 60));
  AddButtonSound(*resume);
  AddButtonSound(*retry);
  engine::RichTextLabel* soundCaption = nullptr;
  engine::RichTextLabel* vibrationCaption = nullptr;
  engine::Button* sound = MakeSwitch(world, "SoundSwitch", screen, 0.33f, soundCaption);
  engine::Button* vibration = MakeSwitch(world, "VibrationSwitch", screen, 0.22f, vibrationCaption);
  ui->m_Screen.Reset(&screen->Owner());
  ui->m_ResumeButton.Reset(resume);
  ui->m_RetryButton.Reset(retry);
  ui->m_SoundButton.Reset(sound);
  ui->m_SoundLabel.Reset(soundCaption);
  ui->m_VibrationButton.Reset(vibration);
  ui->m_VibrationLabel.Reset(vibrationCaption);
  screen->Owner().SetActive(false);
  return pause;
}

}  // namespace content
