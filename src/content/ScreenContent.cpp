#include "content/ScreenContent.h"

#include <memory>
#include <string>

#include "content/AnimContent.h"
#include "content/CourseTemplateParts.h"
#include "content/DigitSprites.h"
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
#include "flow/UIRaceHud.h"
#include "flow/UIRuleHints.h"
#include "motion/ImageNo.h"
#include "motion/RepetitiveAffectedObjectTransform.h"
#include "settings/BridgePasserData.h"
#include "settings/StageSettingsDataList.h"
#include "ui/ColorChangerSettingAsset.h"
#include "ui/PaddingSafeArea.h"
#include "ui/Texts.h"
#include "ui/UICanvasGroupAlphaChanger.h"
#include "ui/UIFollowUpLabel.h"
#include "ui/UIFollowUpLabelDepthScale.h"
#include "ui/UIGainPopups.h"
#include "ui/UIGame.h"
#include "ui/UIGraphicColorChanger.h"
#include "ui/UIResult.h"
#include "ui/UITitle.h"

namespace content {
namespace {
using engine::RectTransform;
using engine::Vec2;
using engine::Vec3;
using widgets::Rgb;

template <typename Screen>
Screen* MakeScreen(engine::World& world, const char* name, RectTransform* canvas) {
  RectTransform* rect = widgets::MakeFullRect(world, name, canvas);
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
  RectTransform* rect = widgets::MakeRect(world, "Subtitle", screen, {0.5f, 0.585f}, {520, 50});
  widgets::AddPlayerText(*rect, key, 34, color, 0.25f, engine::TextAlignment::Center, true);
}

// Dark enough behind white text that it reads at better than 7:1 over the white floor.
constexpr engine::ColorF kBacking{0.03f, 0.04f, 0.09f, 0.7f};

engine::ColorF RacerColour(GameDefine::BridgePasser passer, engine::ColorF fallback) {
  const auto colours = StageSettings::BridgePasserData::Shipped();
  const engine::Rgba32 c = colours ? colours->GetBridgePasserBaseColor(passer) : engine::Rgba32{};
  return c.a > 0 ? c.ToColorF() : fallback;
}

// "STAGE" and the number drawn by digit sprites, centred on `anchor`; `height` in canvas units.
ImageNo* MakeStageNo(engine::World& world, RectTransform* parent, Vec2 anchor, float height,
                     bool backing) {
  const SpriteListPtr digits = DigitSprites();
  const engine::SpritePtr zero = digits->GetSprite(0);
  const Vec2 cell = zero ? zero->size : Vec2(32, 48);
  // A digit cell has room for the outline around the figure: scaled so that the figures stand
  // as tall as the word's capitals.
  const float scale = height * 1.05f / cell.y;
  const float span = cell.x * 0.72f;
  const float word = height * 2.75f;
  const float gap = height * 0.2f;
  // Room for as many digits as the highest stage has: with room for two, stages 1 to 9 sat
  // half a digit left of centre.
  int places = 1;
  const auto stages = StageSettings::StageSettingsDataList::Shipped();
  for (int n = stages ? stages->StageMax() : 1; n >= 10; n /= 10) ++places;
  const float numberWidth = span * scale * static_cast<float>(places);
  RectTransform* rect = widgets::MakeRect(
      world, "StageNo", parent, anchor, {word + gap + numberWidth + height * 0.5f, height * 1.15f});
  if (backing) widgets::AddPanel(*rect, kBacking, false);
  const float left = -rect->SizeDelta().x * 0.5f + height * 0.25f;
  RectTransform* label =
      widgets::MakeRect(world, "Word", rect, {0.5f, 0.5f}, {word, height}, {left + word * 0.5f, 0});
  widgets::AddText(*label, ui::Texts::Get("hud.stage"), height * 0.82f, Rgb(255, 214, 64), 0.3f,
                   engine::TextAlignment::Right);
  RectTransform* number = widgets::MakeRect(world, "Number", rect, {0.5f, 0.5f}, {0, 0},
                                            {left + word + gap + span * scale * 0.5f, 0});
  number->GetTransform().SetLocalScale({scale, scale, 1});
  auto* no = number->Owner().AddComponent<ImageNo>();
  no->m_spriteList = digits;
  no->_color = Rgb(255, 214, 64);
  no->_layoutType = ImageNo::LayoutType::Left;
  no->_textSpan = span;
  return no;
}

// A full-screen see-through button behind a result screen's own button.
engine::Button* MakeTapArea(engine::World& world, RectTransform* screen) {
  RectTransform* rect = widgets::MakeFullRect(world, "TapArea", screen);
  widgets::AddPanel(*rect, {0, 0, 0, 0}, true);
  return rect->Owner().AddComponent<engine::Button>();
}

// The stage and the race time, above a result screen's title, clear of the player's top.
void AddResultInfo(engine::World& world, RectTransform* screen, UIRaceHud& hud) {
  RectTransform* panel = widgets::MakeRect(world, "RaceInfo", screen, {0.5f, 0.85f}, {300, 100});
  widgets::AddPanel(*panel, kBacking, false);
  hud.m_StageNoList.emplace_back(MakeStageNo(world, panel, {0.5f, 0.73f}, 38, false));
  RectTransform* time = widgets::MakeRect(world, "Time", panel, {0.5f, 0.26f}, {300, 44});
  hud.m_TimeTextList.emplace_back(
      widgets::AddText(*time, ui::Texts::Get("hud.time"), 30, Rgb(255, 255, 255), 0.25f));
}

UIResultTitle* MakeResultTitle(engine::World& world, RectTransform* screen, const char* key,
                               engine::Rgba32 from, engine::Rgba32 to) {
  RectTransform* rect = widgets::MakeRect(world, "Title", screen, {0.5f, 0.68f}, {520, 150});
  auto* label = widgets::AddPlayerText(*rect, key, 110, from.ToColorF(), 0.25f,
                                       engine::TextAlignment::Center, true);
  auto* title = rect->Owner().AddComponent<UIResultTitle>();
  title->_popAnim = AddSimpleAnim(rect->Owner(), Looks().resultTitlePop, false);
  title->_uiGraphicColorChanger = AddColourSequence(
      *label, from,
      {ColorInfo(engine::Rgba32{255, 255, 255, 255}, 0.15f, 0.1f), ColorInfo(to, 0.3f, 0)}, false);
  return title;
}

// The game's name as a logo: tipped up to the right, the game's yellow in a thick dark outline
// over a drop shadow, a stripe in each racer's colour under it. The pop-in turns the whole; the
// tilt sits on a child so that the pop's own turn does not undo it.
void AddLogo(engine::World& world, UITitle& title, RectTransform* root) {
  RectTransform* name = widgets::MakeRect(world, "GameName", root, {0.5f, 0.8f}, {520, 280});
  AddPopIn(title, *name, Looks().titlePop);
  RectTransform* tilt = widgets::MakeFullRect(world, "Tilt", name);
  tilt->GetTransform().SetLocalEulerAngles({0, 0, 5});
  const auto stripe = [&](const char* stripeName, float y, engine::ColorF colour) {
    RectTransform* bar = widgets::MakeRect(world, stripeName, tilt, {0.5f, 0}, {330, 12}, {0, y});
    widgets::AddPanel(*bar, colour, false);
  };
  stripe("PlayerStripe", 4, RacerColour(GameDefine::BridgePasser::Player, Rgb(56, 132, 255)));
  stripe("RivalStripe", -10, RacerColour(GameDefine::BridgePasser::Com1, Rgb(238, 72, 60)));
  const engine::ColorF ink = Rgb(22, 30, 84);
  RectTransform* shadow =
      widgets::MakeRect(world, "Shadow", tilt, {0.5f, 0.5f}, {520, 280}, {6, -9});
  widgets::AddPlayerText(*shadow, "title.name", 124, ink, 0.34f)->SetOutlineColor(ink);
  RectTransform* face = widgets::MakeFullRect(world, "Face", tilt);
  widgets::AddPlayerText(*face, "title.name", 124, Rgb(255, 214, 64), 0.34f)->SetOutlineColor(ink);
}

UITitle* BuildTitle(engine::World& world, RectTransform* canvas, UIRaceHud& hud) {
  auto* title = MakeScreen<UITitle>(world, "UITitle", canvas);
  auto* root = title->Owner().GetComponent<RectTransform>();
  // The whole screen is the start button: tap anywhere.
  RectTransform* hit = widgets::MakeFullRect(world, "StartButton", root);
  widgets::AddPanel(*hit, {0, 0, 0, 0.15f}, true);
  title->m_Button = hit->Owner().AddComponent<engine::Button>();
  title->m_DragStartDistance = 12;
  AddLogo(world, *title, root);
  // A green pill that breathes: the one thing on the screen that asks for a tap.
  RectTransform* hint = widgets::MakeRect(world, "TapToStart", root, {0.5f, 0.17f}, {450, 84});
  widgets::AddPanel(*hint, Rgb(22, 122, 66), false);
  RectTransform* edge = widgets::MakeRect(world, "Edge", hint, {0.5f, 0}, {450, 8}, {0, 4});
  widgets::AddPanel(*edge, Rgb(12, 78, 40), false);
  RectTransform* hintText = widgets::MakeFullRect(world, "Text", hint);
  widgets::AddPlayerText(*hintText, "title.tap_to_start", 42, Rgb(255, 255, 255), 0.25f,
                         engine::TextAlignment::Center, true);
  auto* pulse = hint->Owner().AddComponent<RepetitiveAffectedObjectTransform>();
  pulse->m_Affected = RepetitiveAffectedObjectTransform::Affected::Scale;
  pulse->m_ValueDataList = {Step(Vec3(1.0f), 0, true), Step(Vec3(1.08f), 0.55f),
                            Step(Vec3(1.0f), 0.55f)};
  pulse->m_IsLoop = true;
  pulse->m_ActiveOnAwake = true;
  // Over the floor near the camera: a backing of its own, as on the race screen.
  RectTransform* how = widgets::MakeRect(world, "HowTo", root, {0.5f, 0.08f}, {500, 48});
  widgets::AddPanel(*how, kBacking, false);
  RectTransform* howText = widgets::MakeFullRect(world, "Text", how);
  widgets::AddPlayerText(*howText, "title.how_to", 26, Rgb(230, 236, 255), 0.15f,
                         engine::TextAlignment::Center, true);
  // Just above the call to tap, clear of the level labels over the tops.
  hud.m_StageNoList.emplace_back(MakeStageNo(world, root, {0.5f, 0.27f}, 48, true));
  return title;
}

// A bar across the top with a marker per racer, the goal at the right end.
void AddProgressBar(engine::World& world, RectTransform* root, UIRaceHud& hud) {
  // Beside the stage number in one row at the top, so the far course stays in view; clear of
  // the pause button in the top right corner.
  RectTransform* back = widgets::MakeRect(world, "Progress", root, {0.5f, 1}, {236, 40}, {40, -32});
  widgets::AddPanel(*back, kBacking, false);
  RectTransform* track = widgets::MakeRect(world, "Track", back, {0.5f, 0.5f}, {196, 6});
  widgets::AddPanel(*track, Rgb(235, 235, 245), false);
  RectTransform* goal = widgets::MakeRect(world, "Goal", track, {1, 0.5f}, {8, 24});
  widgets::AddPanel(*goal, Rgb(255, 214, 64), false);
  const auto marker = [&](const char* name, engine::ColorF colour) {
    RectTransform* m = widgets::MakeRect(world, name, track, {0, 0.5f}, {20, 20});
    widgets::AddPanel(*m, Rgb(15, 15, 25), false);
    RectTransform* fill = widgets::MakeRect(world, "Fill", m, {0.5f, 0.5f}, {14, 14});
    widgets::AddPanel(*fill, colour, false);
    return m;
  };
  // The player's marker drawn last, over the rival's when they meet.
  hud.m_RivalMarker =
      marker("Rival", RacerColour(GameDefine::BridgePasser::Com1, Rgb(238, 72, 60)));
  hud.m_PlayerMarker =
      marker("Player", RacerColour(GameDefine::BridgePasser::Player, Rgb(56, 132, 255)));
}

UIRuleHints* AddRuleHints(engine::World& world, RectTransform* root) {
  RectTransform* rect = widgets::MakeRect(world, "RuleHint", root, {0.5f, 0.2f}, {520, 64});
  widgets::AddPanel(*rect, kBacking, false);
  auto* group = rect->Owner().AddComponent<engine::CanvasGroup>();
  group->SetAlpha(0);
  group->SetBlocksRaycasts(false);
  RectTransform* text = widgets::MakeRect(world, "Text", rect, {0.5f, 0.5f}, {460, 60}, {22, 0});
  auto* hints = rect->Owner().AddComponent<UIRuleHints>();
  hints->m_Group = group;
  hints->m_Text = widgets::AddText(*text, "", 27, Rgb(255, 255, 255), 0.2f);
  hints->m_ColourText = ui::Texts::Get("hint.colour");
  hints->m_SmashText = ui::Texts::Get("hint.smash");
  hints->m_FightLostText = ui::Texts::Get("hint.fight_lost");
  RectTransform* swatch = widgets::MakeRect(world, "Swatch", rect, {0, 0.5f}, {26, 26}, {26, 0});
  widgets::AddPanel(*swatch, RacerColour(GameDefine::BridgePasser::Player, Rgb(56, 132, 255)),
                    false);
  hints->m_Swatch = &swatch->Owner();
  return hints;
}

UIGame* BuildGame(engine::World& world, RectTransform* canvas, UIRaceHud& hud) {
  auto* game = MakeScreen<UIGame>(world, "UIGame", canvas);
  auto* root = game->Owner().GetComponent<RectTransform>();
  // The race screen lets every touch through to the steering.
  game->Owner().GetComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
  // At the bottom, over the floor behind the top: the labels of the course ahead stay clear.
  RectTransform* hint = widgets::MakeRect(world, "Hint", root, {0.5f, 0.05f}, {520, 44});
  // A backing of its own: the outline alone is too thin over the white floor.
  widgets::AddPanel(*hint, kBacking, false);
  RectTransform* hintText = widgets::MakeFullRect(world, "Text", hint);
  widgets::AddPlayerText(*hintText, "game.hint", 24, Rgb(255, 255, 255), 0.2f,
                         engine::TextAlignment::Center, true);
  ImageNo* stageNo = MakeStageNo(world, root, {0.5f, 1}, 34, true);
  stageNo->GetComponent<RectTransform>()->ParentRectTransform()->SetAnchoredPosition({-172, -32});
  hud.m_StageNoList.emplace_back(stageNo);
  AddProgressBar(world, root, hud);
  AddRuleHints(world, root)->m_Banner = hint->Owner().AddComponent<engine::CanvasGroup>();
  return game;
}

UIWin* BuildWin(engine::World& world, RectTransform* canvas, engine::Transform& camera,
                UIRaceHud& hud) {
  auto* win = MakeScreen<UIWin>(world, "UIWin", canvas);
  auto* root = win->Owner().GetComponent<RectTransform>();
  RectTransform* bg = widgets::MakeFullRect(world, "Bg", root);
  // Light, so the celebration in the scene behind still shows.
  widgets::AddPanel(*bg, {0.02f, 0.05f, 0.15f, 0.2f}, true);
  win->m_TapArea = MakeTapArea(world, root);
  win->m_UiTitle =
      MakeResultTitle(world, root, "win.title", {255, 200, 40, 255}, {255, 214, 64, 255});
  win->m_Button = widgets::MakeButton(world, "NextButton", root, {0.5f, 0.13f}, {300, 96},
                                      ui::Texts::Get("win.next"), Rgb(40, 180, 90));
  AddSubtitle(world, root, "win.subtitle", Rgb(255, 240, 190));
  AddResultInfo(world, root, hud);
  if (engine::SceneObject* fx = engine::Templates::Instantiate(kCelebrationEffect, &camera)) {
    // Below the view's centre, so the confetti shoots up across the screen and falls back.
    fx->GetTransform().SetLocalPosition({0, -3, 9});
    if (auto* player = fx->GetComponent<ParticlePlayer>())
      win->m_ParticlePlayerList.emplace_back(player);
  }
  return win;
}

UILose* BuildLose(engine::World& world, RectTransform* canvas, UIRaceHud& hud) {
  auto* lose = MakeScreen<UILose>(world, "UILose", canvas);
  auto* root = lose->Owner().GetComponent<RectTransform>();
  RectTransform* bg = widgets::MakeFullRect(world, "Bg", root);
  auto* bgImage = widgets::AddPanel(*bg, {0.1f, 0.02f, 0.05f, 0.45f}, true);
  lose->m_Bg = AddColourSequence(
      *bgImage, {40, 6, 14, 110},
      {ColorInfo({90, 10, 30, 140}, 0.8f, 0.2f), ColorInfo({40, 6, 14, 110}, 0.8f, 0.2f)}, true);
  lose->m_TapArea = MakeTapArea(world, root);
  lose->m_UiTitle =
      MakeResultTitle(world, root, "lose.title", {120, 170, 255, 255}, {150, 190, 255, 255});
  AddSubtitle(world, root, "lose.subtitle", Rgb(210, 225, 255));
  AddResultInfo(world, root, hud);
  // Low, clear of the player's top in the lower third.
  lose->m_Button = widgets::MakeButton(world, "RetryButton", root, {0.5f, 0.13f}, {300, 96},
                                       ui::Texts::Get("lose.retry"), Rgb(220, 80, 60));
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
    in.Read("ReferenceDistance", t.ReferenceDistance, 0.1f, parts::kMaxLength);
    in.Read("MinScale", t.MinScale, 0.0f, 1.0f);
    in.Read("MinScaleAlpha", t.MinScaleAlpha, 0.0f, 1.0f);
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
  RectTransform* level = widgets::MakeRect(world, "Level", rect, {0.5f, 0.35f}, {200, 44});
  label->m_TextList.emplace_back(
      widgets::AddText(*level, ui::Texts::Format("label.level", 1), 34, {1, 1, 1, 1}, 0.25f));
  RectTransform* name = widgets::MakeRect(world, "Name", rect, {0.5f, 0.85f}, {200, 30});
  label->m_TextList.emplace_back(widgets::AddText(*name, "", 24, {1, 1, 1, 1}, 0.2f));
  // Under the level, where a racer without a word of its own names itself.
  RectTransform* caption = widgets::MakeRect(world, "Caption", rect, {0.5f, 0.35f}, {200, 30});
  label->m_CaptionText = widgets::AddText(*caption, "", 30, {1, 1, 1, 1}, 0.3f);
  caption->Owner().SetActive(false);
  // Beside the texts while the label marks an anchor off the screen, pointing at it.
  RectTransform* arrow = widgets::MakeRect(world, "Arrow", rect, {0.5f, 0.5f}, {48, 48});
  label->m_ArrowText = widgets::AddText(*arrow, "▲", 40, {1, 0.84f, 0.25f, 1}, 0.3f);
  arrow->Owner().SetActive(false);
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
  engine::Canvas* canvas = widgets::MakeCanvas(world, "ScreenCanvas", 10);
  RectTransform* root = canvas->Rect();
  Screens screens;
  auto* hud = world.CreateObject("UIRaceHud")->AddComponent<UIRaceHud>();
  screens.hud = hud;
  screens.title = BuildTitle(world, root, *hud);
  screens.game = BuildGame(world, root, *hud);
  auto* result = world.CreateObject("UIResult")->AddComponent<UIResult>();
  result->m_UiWin = BuildWin(world, root, camera, *hud);
  result->m_UiLose = BuildLose(world, root, *hud);
  screens.result = result;
  return screens;
}

void BuildGainPopups(engine::World& world, engine::SceneObject& managers, engine::Camera& camera) {
  // A few at once is the most a burst of pickups shows; more would only stack.
  constexpr int kPops = 6;
  engine::Canvas* canvas = widgets::MakeCanvas(world, "GainPopCanvas", 6);
  auto* pops = managers.AddComponent<UIGainPopups>();
  pops->m_Camera = &camera;
  pops->m_Root = canvas->Rect();
  pops->m_SideOffset = 56;
  pops->m_StartHeight = 30;
  // Far enough that a pop started while the last one rises does not cover it.
  pops->m_Rise = 90;
  // The player's light colour, outlined dark so it reads over the floor and the sky alike.
  const auto colors = StageSettings::BridgePasserData::Shipped();
  const engine::Rgba32 light =
      colors ? colors->GetBridgePasserAccentColor(GameDefine::BridgePasser::Player)
             : engine::Rgba32{255, 255, 255, 255};
  pops->m_Color = light.a > 0 ? light.ToColorF() : engine::ColorF{1, 1, 1, 1};
  for (int i = 0; i < kPops; ++i) {
    RectTransform* rect = widgets::MakeRect(world, "Pop", canvas->Rect(), {0, 0}, {120, 60});
    auto* group = rect->Owner().AddComponent<engine::CanvasGroup>();
    group->SetBlocksRaycasts(false);
    engine::RichTextLabel* text = widgets::AddText(*rect, "", 44, pops->m_Color, 0.35f);
    text->SetOutlineColor(widgets::Rgb(16, 34, 90));
    pops->m_Pops.push_back({text, group});
  }
}

void RegisterUiTemplates() {
  engine::Templates::Register(kLevelLabelTemplate, [tuning = LoadLevelLabel()](engine::World& w) {
    return BuildLevelLabel(w, tuning);
  });
}

}  // namespace content
