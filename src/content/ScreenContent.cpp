#include "content/ScreenContent.h"

#include <memory>
#include <string>

#include "content/AnimContent.h"
#include "content/CourseTemplateParts.h"
#include "content/EffectTemplates.h"
#include "content/UiBuilder.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "feedback/ParticlePlayer.h"
#include "motion/RepetitiveAffectedObjectTransform.h"
#include "ui/ColorChangerSettingAsset.h"
#include "ui/PaddingSafeArea.h"
#include "ui/Texts.h"
#include "ui/UICanvasGroupAlphaChanger.h"
#include "ui/UIFollowUpLabel.h"
#include "ui/UIFollowUpLabelDepthScale.h"
#include "ui/UIGame.h"
#include "ui/UIGraphicColorChanger.h"
#include "ui/UIResult.h"
#include "ui/UITitle.h"

namespace content {
namespace {
using engine::RectTransform;
using engine::Vec2;
using engine::Vec3;
using ui::Rgb;

template <typename Screen>
Screen* MakeScreen(engine::World& world, const char* name, RectTransform* canvas) {
  RectTransform* rect = ui::MakeFullRect(world, name, canvas);
  // Keeps the screen's buttons and texts clear of notches and rounded corners.
  rect->Owner().AddComponent<PaddingSafeArea>();
  auto* group = rect->Owner().AddComponent<engine::CanvasGroup>();
  auto* alpha = rect->Owner().AddComponent<UICanvasGroupAlphaChanger>();
  alpha->_canvasGroup = group;
  auto* screen = rect->Owner().AddComponent<Screen>();
  screen->_canvasGroupAlphaChanger = alpha;
  return screen;
}

RepetitiveAffectedObjectTransform::ValueData Step(Vec3 value, float seconds, bool start = false) {
  RepetitiveAffectedObjectTransform::ValueData d;
  d.m_Value = value;
  d.m_TimeCurve = seconds > 0 ? engine::EaseCurve::EaseInOut(0, 0, seconds, 1)
                              : engine::EaseCurve::Constant(0, 0, 1);
  d.m_AsStartingData = start;
  return d;
}

// The game's name pops in each time the title screen shows.
void AddPopIn(UICanvasBase& screen, RectTransform& rect, const engine::AnimationClipPtr& clip) {
  if (SimpleAnim* pop = AddSimpleAnim(rect.Owner(), clip, false))
    screen.m_ShowAnims.emplace_back(pop);
}

UIGraphicColorChanger* AddColourSequence(engine::Graphic& graphic, engine::Rgba32 from,
                                         std::vector<ColorInfo> steps, bool loop) {
  auto* changer = graphic.Owner().AddComponent<UIGraphicColorChanger>();
  changer->_graphic = &graphic;
  changer->IsLoop = loop;
  changer->SetColorInfo(std::make_shared<ColorChangerSettingAsset>(from, std::move(steps)));
  return changer;
}

void AddSubtitle(engine::World& world, RectTransform* screen, const char* key,
                 engine::ColorF color) {
  RectTransform* rect = ui::MakeRect(world, "Subtitle", screen, {0.5f, 0.585f}, {520, 50});
  ui::AddPlayerText(*rect, key, 34, color, 0.25f, engine::TextAlignment::Center, true);
}

UIResultTitle* MakeResultTitle(engine::World& world, RectTransform* screen, const char* key,
                               engine::Rgba32 from, engine::Rgba32 to) {
  RectTransform* rect = ui::MakeRect(world, "Title", screen, {0.5f, 0.68f}, {520, 150});
  auto* label = ui::AddPlayerText(*rect, key, 110, from.ToColorF(), 0.25f,
                                  engine::TextAlignment::Center, true);
  auto* title = rect->Owner().AddComponent<UIResultTitle>();
  title->_popAnim = AddSimpleAnim(rect->Owner(), Looks().resultTitlePop, false);
  title->_uiGraphicColorChanger = AddColourSequence(
      *label, from,
      {ColorInfo(engine::Rgba32{255, 255, 255, 255}, 0.15f, 0.1f), ColorInfo(to, 0.3f, 0)}, false);
  return title;
}

UITitle* BuildTitle(engine::World& world, RectTransform* canvas) {
  auto* title = MakeScreen<UITitle>(world, "UITitle", canvas);
  auto* root = title->Owner().GetComponent<RectTransform>();
  // The whole screen is the start button: tap anywhere.
  RectTransform* hit = ui::MakeFullRect(world, "StartButton", root);
  ui::AddPanel(*hit, {0, 0, 0, 0.15f}, true);
  title->m_Button = hit->Owner().AddComponent<engine::Button>();
  RectTransform* name = ui::MakeRect(world, "GameName", root, {0.5f, 0.74f}, {520, 220});
  ui::AddPlayerText(*name, "title.name", 104, Rgb(255, 214, 64), 0.3f);
  AddPopIn(*title, *name, Looks().titlePop);
  RectTransform* hint = ui::MakeRect(world, "TapToStart", root, {0.5f, 0.17f}, {480, 70});
  ui::AddPlayerText(*hint, "title.tap_to_start", 44, Rgb(255, 255, 255), 0.25f);
  auto* pulse = hint->Owner().AddComponent<RepetitiveAffectedObjectTransform>();
  pulse->m_Affected = RepetitiveAffectedObjectTransform::Affected::Scale;
  pulse->m_ValueDataList = {Step(Vec3(1.0f), 0, true), Step(Vec3(1.12f), 0.5f),
                            Step(Vec3(1.0f), 0.5f)};
  pulse->m_IsLoop = true;
  pulse->m_ActiveOnAwake = true;
  RectTransform* how = ui::MakeRect(world, "HowTo", root, {0.5f, 0.1f}, {500, 50});
  ui::AddPlayerText(*how, "title.how_to", 26, Rgb(220, 230, 255), 0.15f,
                    engine::TextAlignment::Center, true);
  return title;
}

UIGame* BuildGame(engine::World& world, RectTransform* canvas) {
  auto* game = MakeScreen<UIGame>(world, "UIGame", canvas);
  auto* root = game->Owner().GetComponent<RectTransform>();
  // The race screen lets every touch through to the steering.
  game->Owner().GetComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
  // At the bottom, over the floor behind the top: the labels of the course ahead stay clear.
  RectTransform* hint = ui::MakeRect(world, "Hint", root, {0.5f, 0.05f}, {520, 44});
  ui::AddPlayerText(*hint, "game.hint", 24, Rgb(255, 255, 255), 0.2f, engine::TextAlignment::Center,
                    true);
  return game;
}

UIWin* BuildWin(engine::World& world, RectTransform* canvas, engine::Transform& camera) {
  auto* win = MakeScreen<UIWin>(world, "UIWin", canvas);
  auto* root = win->Owner().GetComponent<RectTransform>();
  RectTransform* bg = ui::MakeFullRect(world, "Bg", root);
  // Light, so the celebration in the scene behind still shows.
  ui::AddPanel(*bg, {0.02f, 0.05f, 0.15f, 0.2f}, true);
  win->m_UiTitle =
      MakeResultTitle(world, root, "win.title", {255, 200, 40, 255}, {255, 214, 64, 255});
  win->m_Button = ui::MakeButton(world, "NextButton", root, {0.5f, 0.13f}, {300, 96},
                                 ::ui::Texts::Get("win.next"), Rgb(40, 180, 90));
  AddSubtitle(world, root, "win.subtitle", Rgb(255, 240, 190));
  if (engine::SceneObject* fx = engine::Templates::Instantiate(kCelebrationEffect, &camera)) {
    // Below the view's centre, so the confetti shoots up across the screen and falls back.
    fx->GetTransform().SetLocalPosition({0, -3, 9});
    if (auto* player = fx->GetComponent<ParticlePlayer>())
      win->m_ParticlePlayerList.emplace_back(player);
  }
  return win;
}

UILose* BuildLose(engine::World& world, RectTransform* canvas) {
  auto* lose = MakeScreen<UILose>(world, "UILose", canvas);
  auto* root = lose->Owner().GetComponent<RectTransform>();
  RectTransform* bg = ui::MakeFullRect(world, "Bg", root);
  auto* bgImage = ui::AddPanel(*bg, {0.1f, 0.02f, 0.05f, 0.45f}, true);
  lose->m_Bg = AddColourSequence(
      *bgImage, {40, 6, 14, 110},
      {ColorInfo({90, 10, 30, 140}, 0.8f, 0.2f), ColorInfo({40, 6, 14, 110}, 0.8f, 0.2f)}, true);
  lose->m_UiTitle =
      MakeResultTitle(world, root, "lose.title", {120, 170, 255, 255}, {150, 190, 255, 255});
  AddSubtitle(world, root, "lose.subtitle", Rgb(210, 225, 255));
  // Low, clear of the player's top in the lower third.
  lose->m_Button = ui::MakeButton(world, "RetryButton", root, {0.5f, 0.13f}, {300, 96},
                                  ::ui::Texts::Get("lose.retry"), Rgb(220, 80, 60));
  return lose;
}

// How level labels shrink and fade down the course.
struct LevelLabelTuning {
  float ReferenceDistance = 15;
  float MinScale = 0.5f;
  float MinScaleAlpha = 0.75f;
};

LevelLabelTuning LoadLevelLabel() {
  LevelLabelTuning t;
  parts::ReadTuning("Templates/LevelLabel", [&](const settings::JsonReader& in) {
    in.Read("ReferenceDistance", t.ReferenceDistance);
    in.Read("MinScale", t.MinScale);
    in.Read("MinScaleAlpha", t.MinScaleAlpha);
  });
  return t;
}

engine::SceneObject* BuildLevelLabel(engine::World& world, const LevelLabelTuning& t) {
  RectTransform* rect = engine::RectTransform::Create(world, "LevelLabel");
  rect->SetAnchors({0, 0}, {0, 0});
  rect->SetSizeDelta({200, 80});
  auto* label = rect->Owner().AddComponent<UIFollowUpLabel>();
  label->m_MoveTime = 0.05f;
  // Text 0: the level ("Lv.N"); text 1: the name ("Player") where the owner gives one.
  RectTransform* level = ui::MakeRect(world, "Level", rect, {0.5f, 0.35f}, {200, 44});
  label->m_TextList.emplace_back(
      ui::AddText(*level, ::ui::Texts::Format("label.level", 1), 34, {1, 1, 1, 1}, 0.25f));
  RectTransform* name = ui::MakeRect(world, "Name", rect, {0.5f, 0.85f}, {200, 30});
  label->m_TextList.emplace_back(ui::AddText(*name, "", 24, {1, 1, 1, 1}, 0.2f));
  auto* depth = rect->Owner().AddComponent<UIFollowUpLabelDepthScale>();
  depth->m_Label = label;
  depth->m_CanvasGroup = rect->Owner().AddComponent<engine::CanvasGroup>();
  depth->m_ReferenceDistance = t.ReferenceDistance;
  depth->m_MinScale = t.MinScale;
  depth->m_MinScaleAlpha = t.MinScaleAlpha;
  return &rect->Owner();
}

}  // namespace

Screens BuildScreens(engine::World& world, engine::Transform& camera) {
  engine::Canvas* canvas = ui::MakeCanvas(world, "ScreenCanvas", 10);
  RectTransform* root = canvas->Rect();
  Screens screens;
  screens.title = BuildTitle(world, root);
  screens.game = BuildGame(world, root);
  auto* result = world.CreateObject("UIResult")->AddComponent<UIResult>();
  result->m_UiWin = BuildWin(world, root, camera);
  result->m_UiLose = BuildLose(world, root);
  screens.result = result;
  return screens;
}

void RegisterUiTemplates() {
  engine::Templates::Register(kLevelLabelTemplate, [tuning = LoadLevelLabel()](engine::World& w) {
    return BuildLevelLabel(w, tuning);
  });
}

}  // namespace content
