/*
 * Lays out the debug menu through DebugMenu and acts on its buttons. Start builds the button row,
 * OpenOrClose builds the content once and then toggles, and SetActives makes the parts follow the
 * open state that ToggleOpen returns. The stage slider writes m_tempStageId, which reaches
 * GameParam only when Go runs; Go then restarts the scene through Reload.
 */
#include "debug/DebugOption.h"

#include "debug/DebugMenu.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "flow/GameParam.h"
#include "ui/FadeManager.h"

using Debugs::DebugMenu;

void DebugOption::Start() {
  DebugMenu* menu = DebugMenu::Instance();
  if (!menu) return;

  menu->BeginHorizontalLayoutGroup();
  if (DebugButton* button = menu->AddButton("Debug Menu", [this] { OpenOrClose(); }))
    m_MenuButtonGroup.Reset(button->Owner().AddComponent<engine::CanvasGroup>());
  // The space and the hide toggle take turns in the row: the space shows while the menu is closed,
  // the toggle while it is open, so the toggle starts inactive.
  if (engine::LayoutElement* space = menu->AddSpace()) m_HideDebugMenuSpace.Reset(&space->Owner());
  DebugToggle* hide = menu->AddToggle(
      "Hide menu button",
      [this] {
        const engine::CanvasGroup* group = m_MenuButtonGroup.Get();
        return group && group->Alpha() <= 0.0f;
      },
      [this](bool hidden) {
        if (engine::CanvasGroup* group = m_MenuButtonGroup.Get()) group->SetAlpha(hidden ? 0 : 1);
      });
  m_HideDebugMenuToggle.Reset(hide);
  if (hide) hide->Owner().SetActive(false);
  menu->EndLayoutGroup();
}

void DebugOption::BuildContent(DebugMenu& menu) {
  m_ContentBuilt = true;
  if (engine::VerticalLayoutGroup* content = menu.BeginVerticalLayoutGroup())
    m_Content.Reset(&content->Owner());
  menu.AddButton("Reload scene (Experimental)", [this] { Reload(); });
  menu.BeginHorizontalLayoutGroup();
  const GameParam* param = GameParam::Instance();
  // Initialising the slider already runs its setter, so m_tempStageId has a value from it before
  // anyone drags.
  DebugIntSlider* slider = menu.AddIntSlider(
      "StageId",
      [] {
        const GameParam* p = GameParam::Instance();
        return p ? p->CurrentStage() : 1;
      },
      [this](int v) { m_tempStageId = v; }, 1, param ? param->StageMax() : 1);
  m_tempStageIdIndexSlider.Reset(slider);
  menu.AddButton("GO!", [this] { Go(); });
  menu.EndLayoutGroup();
  menu.EndLayoutGroup();
  if (engine::SceneObject* content = m_Content.Get()) content->SetActive(false);
}

void DebugOption::SetActives(bool open) {
  if (engine::SceneObject* space = m_HideDebugMenuSpace.Get()) space->SetActive(!open);
  if (DebugToggle* hide = m_HideDebugMenuToggle.Get()) hide->Owner().SetActive(open);
  if (engine::SceneObject* content = m_Content.Get()) content->SetActive(open);
}

void DebugOption::OpenOrClose() {
  DebugMenu* menu = DebugMenu::Instance();
  if (!menu) return;
  // Built on the first opening: a menu nobody opens costs the race nothing.
  if (!m_ContentBuilt && !menu->IsOpen()) BuildContent(*menu);
  // The stage list may have grown since the menu was built.
  if (DebugIntSlider* slider = m_tempStageIdIndexSlider.Get()) {
    const GameParam* param = GameParam::Instance();
    if (engine::Slider* s = slider->Slider(); s && param)
      s->SetMaxValue(static_cast<float>(param->StageMax()));
    // Runs after the maximum is raised, so a newly added stage is not clamped. A stage picked but
    // not started is dropped: with stage 3 current, a slider left at 5 returns to 3, and
    // m_tempStageId with it.
    slider->UpdateValue(false);
  }
  SetActives(menu->ToggleOpen());
}

void DebugOption::Reload() {
  // Pressed from the open menu, this closes it, and ToggleOpen resumes a race the menu had paused
  // before the scene is loaded.
  if (DebugMenu* menu = DebugMenu::Instance()) SetActives(menu->ToggleOpen());
  if (FadeManager* fade = FadeManager::Instance()) fade->StartFade(1);
  // Not waiting for the fade: the new scene starts under a cover already on its way in.
  engine::World& world = GetWorld();
  world.LoadScene(world.ActiveSceneName());
}

void DebugOption::Go() {
  if (GameParam* param = GameParam::Instance()) {
    // Set before Reload, so that the choice is in place when the scene loads.
    param->SetCurrentStage(m_tempStageId);
    param->SetIsDebugStage(true);
  }
  Reload();
}
