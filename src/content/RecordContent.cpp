#include "content/RecordContent.h"

#include "content/ScreenContent.h"
#include "content/TopTemplates.h"
#include "content/UiBuilder.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "flow/UIRaceHud.h"
#include "records/GhostTop.h"
#include "records/RaceRecordKeeper.h"
#include "ui/UIResult.h"
#include "ui/UIResultRecords.h"
#include "ui/UITitle.h"

namespace content {
namespace {
using engine::RectTransform;
using ui::Rgb;

// Denser than the other panels: the player's level label may pass behind it.
constexpr engine::ColorF kRecordBacking{0.03f, 0.04f, 0.09f, 0.88f};
constexpr engine::ColorF kGold = {1.0f, 0.84f, 0.25f, 1};

// Between the subtitle and the player's top in the lower third.
UIResultRecords* AddResultRecords(engine::World& world, engine::Component* screen) {
  auto* root = screen ? screen->Owner().GetComponent<RectTransform>() : nullptr;
  if (!root) return nullptr;
  RectTransform* panel = ui::MakeRect(world, "Records", root, {0.5f, 0.47f}, {440, 130});
  ui::AddPanel(*panel, kRecordBacking, false);
  auto* records = panel->Owner().AddComponent<UIResultRecords>();
  RectTransform* newBest = ui::MakeRect(world, "NewBest", panel, {0.5f, 1}, {420, 56}, {0, 4});
  records->m_NewBestText = ui::AddText(*newBest, "", 44, Rgb(255, 96, 72), 0.3f);
  RectTransform* best = ui::MakeRect(world, "Best", panel, {0.5f, 0.6f}, {420, 44});
  records->m_BestText = ui::AddText(*best, "", 32, kGold, 0.25f);
  RectTransform* level = ui::MakeRect(world, "Level", panel, {0.27f, 0.24f}, {200, 40});
  records->m_LevelText = ui::AddText(*level, "", 28, Rgb(255, 255, 255), 0.2f);
  RectTransform* gap = ui::MakeRect(world, "Gap", panel, {0.72f, 0.24f}, {230, 40});
  records->m_GapText = ui::AddText(*gap, "", 26, Rgb(220, 230, 255), 0.2f);
  return records;
}
}  // namespace

void BuildRecords(engine::World& world, const Screens& screens) {
  auto* keeper = world.CreateObject("RaceRecordKeeper")->AddComponent<RaceRecordKeeper>();
  keeper->m_Hud = screens.hud;
  if (screens.result) {
    for (engine::Component* screen :
         {static_cast<engine::Component*>(screens.result->m_UiWin.Get()),
          static_cast<engine::Component*>(screens.result->m_UiLose.Get())})
      if (UIResultRecords* records = AddResultRecords(world, screen))
        keeper->m_ResultRecordsList.emplace_back(records);
  }
  if (auto* title =
          screens.title ? screens.title->Owner().GetComponent<RectTransform>() : nullptr) {
    RectTransform* best = ui::MakeRect(world, "BestTime", title, {0.5f, 0.49f}, {420, 48});
    keeper->m_TitleBestText = ui::AddText(*best, "", 34, kGold, 0.25f);
    best->Owner().SetActive(false);
  }
  if (engine::SceneObject* ghost = engine::Templates::Instantiate(kGhostTopTemplate)) {
    ghost->SetActive(false);
    keeper->m_Ghost = ghost->GetComponent<GhostTop>();
  }
}

}  // namespace content
