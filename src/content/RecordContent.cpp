/*
 * Builds the record displays of the main scene and hands them to one RaceRecordKeeper, which holds
 * the pointers through which they are later filled. The screens must already exist, since the
 * panels and the title's best time are attached to their rects. Texts start empty, and the title
 * line and the ghost start inactive. A missing screen or ghost template only leaves its part out;
 * the keeper is created regardless.
 */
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
using engine::Vec2;
using widgets::Rgb;

constexpr engine::ColorF kRecordBacking{0.03f, 0.04f, 0.09f, 0.7f};
constexpr engine::ColorF kGold = {1.0f, 0.84f, 0.25f, 1};

// Under the player's top, above the button: the top's level label hangs over the space above it.
UIResultRecords* AddResultRecords(engine::World& world, engine::Component* screen) {
  auto* root = screen ? screen->Owner().GetComponent<RectTransform>() : nullptr;
  // Null tells BuildRecords to add nothing to the keeper's list for this screen.
  if (!root) return nullptr;
  RectTransform* panel = widgets::MakeRect(world, "Records", root, {0.5f, 0.243f}, {460, 88});
  widgets::AddPanel(*panel, kRecordBacking, false);
  auto* records = panel->Owner().AddComponent<UIResultRecords>();
  // Anchors are fractions of the panel: 0.74 and 0.27 of its height of 88 put the two rows about
  // 41 apart, just over the 40 of a text box, so the rows do not overlap.
  const auto text = [&](const char* name, Vec2 anchor, float width, float size, engine::ColorF c) {
    RectTransform* rect = widgets::MakeRect(world, name, panel, anchor, {width, 40});
    return widgets::AddText(*rect, "", size, c, 0.25f);
  };
  records->m_BestText = text("Best", {0.3f, 0.74f}, 240, 30, kGold);
  records->m_NewBestText = text("NewBest", {0.76f, 0.74f}, 200, 30, Rgb(255, 96, 72));
  records->m_LevelText = text("Level", {0.3f, 0.27f}, 240, 26, Rgb(255, 255, 255));
  records->m_GapText = text("Gap", {0.76f, 0.27f}, 200, 26, Rgb(220, 230, 255));
  return records;
}
}  // namespace

void BuildRecords(engine::World& world, const Screens& screens) {
  auto* keeper = world.CreateObject("RaceRecordKeeper")->AddComponent<RaceRecordKeeper>();
  keeper->m_Hud = screens.hud;
  if (screens.result) {
    // Missing screens are skipped, so an index does not identify win or lose: with only a lose
    // screen, its panel is entry 0.
    for (engine::Component* screen :
         {static_cast<engine::Component*>(screens.result->m_UiWin.Get()),
          static_cast<engine::Component*>(screens.result->m_UiLose.Get())})
      if (UIResultRecords* records = AddResultRecords(world, screen))
        keeper->m_ResultRecordsList.emplace_back(records);
  }
  if (auto* title =
          screens.title ? screens.title->Owner().GetComponent<RectTransform>() : nullptr) {
    RectTransform* best = widgets::MakeRect(world, "BestTime", title, {0.5f, 0.49f}, {420, 48});
    keeper->m_TitleBestText = widgets::AddText(*best, "", 34, kGold, 0.25f);
    // Hidden while it has no text; the keeper's pointer stays usable.
    best->Owner().SetActive(false);
  }
  if (engine::SceneObject* ghost = engine::Templates::Instantiate(kGhostTopTemplate)) {
    // Switched off before the keeper receives it, so no ghost shows until it is activated.
    ghost->SetActive(false);
    keeper->m_Ghost = ghost->GetComponent<GhostTop>();
  }
}

}  // namespace content
