/*
 * Plays colour sequences over fixed 0.25 s frames and checks which colours come out, when a run
 * ends and what gets painted. The fixture tests listen to UpdateEvent and EndEvent of a plain
 * UIColorChanger. The graphic, sprite and fade tests read the colour of the painted component
 * instead. Callbacks run inside ChangeStart or inside a world frame, so several tests restart from
 * within a callback to check that the old run does not disturb the new one. The JSON test covers
 * how a sequence is read when values are missing or wrong.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "ui/ColorChangerSettingAsset.h"
#include "ui/UIColorChanger.h"
#include "ui/UIFade.h"
#include "ui/UIGraphicColorChanger.h"
#include "ui/UISpriteColorChanger.h"

namespace {

using engine::Rgba32;

constexpr Rgba32 kWhite{255, 255, 255, 255};
constexpr Rgba32 kRed{255, 0, 0, 255};
constexpr Rgba32 kBlack{0, 0, 0, 255};

// Builds a sequence from the colour it starts at and its entries. Each ColorInfo takes the target
// colour, the seconds spent blending to it and the seconds it is then held.
ColorChangerSettingAssetPtr Sequence(Rgba32 from, std::vector<ColorInfo> entries) {
  return std::make_shared<ColorChangerSettingAsset>(from, std::move(entries));
}

// A plain colour changer on 0.25 s frames that records every colour it produces.
class ColorChangerTest : public ::testing::Test {
 protected:
  // Every test begins with white blending to red over 1 s and a hold of 0.5 s, unless it replaces
  // the list. The handlers fill the recording fields, so tests check those rather than polling the
  // changer.
  void SetUp() override {
    engine::log::SetConsoleEnabled(false);
    engine::BuildScope scope(world);
    changer = world.CreateObject("Changer")->AddComponent<UIColorChanger>();
    changer->_colorInfoList = Sequence(kWhite, {ColorInfo(kRed, 1.0f, 0.5f)});
    changer->UpdateEvent.Add([this](Rgba32 c) { produced.push_back(c.g); });
    changer->EndEvent.Add([this](Rgba32 c) {
      ends.push_back(c);
      endFrame = frame;
    });
  }
  // The count goes up before the world runs, so an end raised during a frame is stamped with that
  // frame's own number.
  void Frame() {
    ++frame;
    world.RunFrame(0.25f);
  }

  engine::World world;
  UIColorChanger* changer = nullptr;
  std::vector<int> produced;  // green channel: white 255 -> red 0
  std::vector<Rgba32> ends;
  int frame = 0;
  int endFrame = -1;
};

// Green falls by a quarter of 255 per frame and is truncated: 191.25 gives 191, 127.5 gives 127
// and 63.75 gives 63. The call itself produces two colours, the start and the first step, and the
// frames up to the end on frame 8 add eight more.
TEST_F(ColorChangerTest, BlendsThenHoldsThenEnds) {
  Frame();  // Start: the default colour
  EXPECT_EQ(changer->CurrentColor(), kWhite);
  // Frames are counted from the start of the run, leaving out the one used for Start.
  frame = 0;
  changer->ChangeStart();
  EXPECT_TRUE(changer->IsChanging());
  EXPECT_EQ(produced, (std::vector<int>{255, 191}));  // the first step runs in the call
  // Twelve frames go well past the end on frame 8, so a colour or end raised too late would show
  // up in the lists.
  for (int i = 0; i < 12; ++i) Frame();
  // Blend over 1 s, one more step past the end, a hold of 0.5 s that lasts while the count is
  // at most 0.5, then the end on the step after.
  EXPECT_EQ(produced, (std::vector<int>{255, 191, 127, 63, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(ends, std::vector<Rgba32>{kRed});
  EXPECT_EQ(endFrame, 8);
  EXPECT_FALSE(changer->IsChanging());
  EXPECT_EQ(changer->CurrentColor(), kRed);
}

TEST_F(ColorChangerTest, ALoopNeverEnds) {
  changer->IsLoop = true;
  Frame();
  changer->ChangeStart();
  // Ten seconds, several times the length of the sequence, so an end after one pass would have
  // been recorded.
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_TRUE(ends.empty());
  EXPECT_TRUE(changer->IsChanging());
  EXPECT_EQ(changer->CurrentColor(), kRed);  // red to red, forever
}

TEST_F(ColorChangerTest, RestartBlendsFromTheCurrentColour) {
  Frame();
  changer->ChangeStart();
  Frame();
  Frame();  // green 63
  // Only what the second ChangeStart produces matters, so its starting colour is at the front of
  // the list.
  produced.clear();
  changer->ChangeStart();
  EXPECT_EQ(produced.front(), 63);
  EXPECT_EQ(produced[1], 47);  // 63 * 0.75, truncated
}

TEST_F(ColorChangerTest, ZeroTimeScaleFreezesTheSequence) {
  Frame();
  changer->ChangeStart();
  Frame();
  // One blend step after the call, green stands at 127, so a step that ignored the time scale
  // would be visible.
  const Rgba32 held = changer->CurrentColor();
  world.GetTime().SetTimeScale(0);
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(changer->CurrentColor(), held);
  EXPECT_TRUE(changer->IsChanging());
  EXPECT_TRUE(ends.empty());
}

// SetColorInfo turns an empty sequence away, but assigning the field bypasses that check.
// ChangeStart therefore has to cope with an empty list and a null one by itself, and
// DefaultColorReset with null, without raising a colour. The empty record at the end also shows
// that Start applies the default colour without raising UpdateEvent.
TEST_F(ColorChangerTest, EmptyOrMissingSequencesStartNothing) {
  Frame();
  changer->SetColorInfo(Sequence(kBlack, {}));  // ignored: the old sequence stays
  EXPECT_EQ(changer->ColorInfoList()->DefaultColor(), kWhite);
  changer->_colorInfoList = Sequence(kBlack, {});
  changer->ChangeStart();
  EXPECT_FALSE(changer->IsChanging());
  changer->_colorInfoList = nullptr;
  changer->ChangeStart();
  changer->DefaultColorReset();
  EXPECT_TRUE(produced.empty());
}

// With no blend time there is no fraction to step through, so the first colour is the starting
// white and the second is already red. Blue must still appear before the run ends.
TEST_F(ColorChangerTest, ZeroLengthEntriesShowEachColourForAFrame) {
  const Rgba32 blue{0, 0, 255, 255};
  changer->_colorInfoList = Sequence(kWhite, {ColorInfo(kRed, 0, 0), ColorInfo(blue, 0, 0)});
  std::vector<Rgba32> colours;
  changer->UpdateEvent.Add([&](Rgba32 c) { colours.push_back(c); });
  Frame();
  changer->ChangeStart();
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_EQ(ends, std::vector<Rgba32>{blue});
  // Stops the test here if too few colours came, as the next check indexes into the list.
  ASSERT_GE(colours.size(), 3u);
  EXPECT_EQ(colours[1], kRed);  // no blend step: straight onto the target
  EXPECT_NE(std::find(colours.begin(), colours.end(), blue), colours.end());
}

// The restart happens while the changer is still reporting its end. The new run must survive
// whatever the old one does after the callback returns, or IsChanging would be false right after
// the first end.
TEST_F(ColorChangerTest, ARestartFromTheEndCallbackKeepsTheNewRunGoing) {
  Frame();
  bool again = true;
  changer->EndEvent.Add([&](Rgba32) {
    // Only the first end restarts. Without this flag each end would begin another run and the last
    // check could never hold.
    if (!again) return;
    again = false;
    changer->ChangeStart();
  });
  changer->ChangeStart();
  for (int i = 0; i < 12 && ends.empty(); ++i) Frame();
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_TRUE(changer->IsChanging());  // the second run plays on
  for (int i = 0; i < 12; ++i) Frame();
  EXPECT_EQ(ends.size(), 2u);
  EXPECT_FALSE(changer->IsChanging());
}

// The restart comes just as the old run is about to move from red to blue. The new run must begin
// again at its first entry, and the abandoned one must raise no end, so blue is reported exactly
// once.
TEST_F(ColorChangerTest, ARestartFromAColourCallbackPlaysEveryEntryOfTheNewRun) {
  const Rgba32 blue{0, 0, 255, 255};
  changer->_colorInfoList = Sequence(kWhite, {ColorInfo(kRed, 0, 0), ColorInfo(blue, 0.5f, 0)});
  Frame();
  int reds = 0;
  bool restarted = false;
  changer->UpdateEvent.Add([&](Rgba32 c) {
    // The third red is the frame on which red's hold runs out.
    if (restarted || c != kRed || ++reds < 3) return;
    restarted = true;
    changer->ChangeStart();
  });
  changer->ChangeStart();
  for (int i = 0; i < 12; ++i) Frame();
  EXPECT_TRUE(restarted);
  EXPECT_EQ(ends, std::vector<Rgba32>{blue});
  EXPECT_FALSE(changer->IsChanging());
}

TEST(ColorChangerAssets, ReadFromJsonWithDefaultsAndClearErrors) {
  engine::LogCapture capture;
  const auto asset = ColorChangerSettingAsset::FromJson(
      nlohmann::json::parse(R"({"_defaultColor": {"r": 10, "g": 1e20, "b": -7.5, "a": 300},
        "_colorInfoList": [{"_color": {"r": 255, "g": 0, "b": 0}, "_transitionTime": 1.5}]})"),
      "Colors/Win");
  // Channels outside 0 to 255 are clamped: 1e20 and 300 become 255, and -7.5 becomes 0.
  EXPECT_EQ(asset->DefaultColor(), (Rgba32{10, 255, 0, 255}));
  ASSERT_EQ(asset->Length(), 1);
  // The entry gives no alpha, so matching kRed means a missing alpha reads as 255.
  EXPECT_EQ(asset->Item(0).Color(), kRed);
  EXPECT_FLOAT_EQ(asset->Item(0).TransitionTime(), 1.5f);
  EXPECT_FLOAT_EQ(asset->Item(0).DisplayTime(), 0.0f);

  // One wrong value keeps its default; the rest of the sequence still plays.
  const auto bad = ColorChangerSettingAsset::FromJson(
      nlohmann::json::parse(R"({"_colorInfoList": [{"_transitionTime": "slow"},
        {"_color": {"r": 255}, "_displayTime": 2}]})"),
      "Colors/Bad");
  // The entry with the wrong value is kept rather than dropped, so later entries keep their index.
  ASSERT_EQ(bad->Length(), 2);
  EXPECT_FLOAT_EQ(bad->Item(0).TransitionTime(), 0.0f);
  EXPECT_FLOAT_EQ(bad->Item(1).DisplayTime(), 2.0f);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error,
                               "Colour sequence Colors/Bad: /_colorInfoList/0/_transitionTime: "
                               "expected a number, found string"));
}

TEST(GraphicColorChanger, PaintsAndRestartsOnEveryEnableWhenPlayingOnAwake) {
  engine::log::SetConsoleEnabled(false);
  engine::World world;
  UIGraphicColorChanger* changer;
  engine::Image* image;
  {
    // The graphic and the sequence are assigned while the scope is open, and the block closes it
    // before the first frame runs.
    engine::BuildScope scope(world);
    engine::SceneObject* obj = world.CreateObject("Title");
    image = obj->AddComponent<engine::Image>();
    changer = obj->AddComponent<UIGraphicColorChanger>();
    changer->_graphic = image;
    changer->_playOnAwake = true;
    changer->_colorInfoList = Sequence(kWhite, {ColorInfo(kRed, 1.0f, 0.0f)});
  }
  world.RunFrame(0.25f);
  EXPECT_TRUE(changer->IsChanging());
  // Start painted the default colour and took the first quarter of the blend.
  EXPECT_EQ(image->Color(), (Rgba32{255, 191, 191, 255}).ToColorF());
  world.RunSeconds(2.0f, 0.25f);
  EXPECT_FALSE(changer->IsChanging());
  EXPECT_EQ(image->Color(), kRed.ToColorF());

  // No frame runs between the switch and the checks, so the restart has to happen within SetActive
  // itself.
  changer->Owner().SetActive(false);
  changer->Owner().SetActive(true);  // restarts from the current colour: red to red
  EXPECT_TRUE(changer->IsChanging());
  EXPECT_EQ(image->Color(), kRed.ToColorF());
}

// ChangeStart is not called and _playOnAwake is left alone, so the red expected at the end relies
// on the component playing by itself with its default settings.
TEST(SpriteColorChanger, PaintsTheSpriteRenderer) {
  engine::World world;
  UISpriteColorChanger* changer;
  engine::SpriteRenderer* sprite;
  {
    engine::BuildScope scope(world);
    engine::SceneObject* obj = world.CreateObject("Glow");
    sprite = obj->AddComponent<engine::SpriteRenderer>();
    changer = obj->AddComponent<UISpriteColorChanger>();
    changer->_graphic = sprite;
    changer->_colorInfoList = Sequence(kBlack, {ColorInfo(kRed, 0.5f, 0.0f)});
  }
  world.RunSeconds(2.0f, 0.25f);
  EXPECT_FALSE(changer->IsChanging());
  EXPECT_EQ(sprite->Color(), kRed.ToColorF());
}

// A fade panel whose fade-in uncovers and fade-out covers in half a second each.
class UIFadePanel : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::SetConsoleEnabled(false);
    engine::BuildScope scope(world);
    engine::SceneObject* obj = world.CreateObject("FadePanel");
    panel = obj->AddComponent<engine::Image>();
    changer = obj->AddComponent<UIColorChanger>();
    fade = obj->AddComponent<UIFade>();
    // The changer only produces colours. The fade is given both it and the panel, and the panel is
    // what the tests read.
    fade->_uiColorChanger = changer;
    fade->_panelGraphic = panel;
    fade->_fadeInColorInfo = Sequence(kBlack, {ColorInfo(clear, 0.5f, 0.0f)});
    fade->_fadeOutColorInfo = Sequence(clear, {ColorInfo(kBlack, 0.5f, 0.0f)});
  }

  // Differs from kBlack in alpha alone, so both fades change nothing but the opacity.
  const Rgba32 clear{0, 0, 0, 0};
  engine::World world;
  UIFade* fade = nullptr;
  engine::Image* panel = nullptr;
  UIColorChanger* changer = nullptr;
};

TEST_F(UIFadePanel, PlaysTheChosenSequenceAndReportsWhichEnded) {
  std::vector<UIFade::FadeState> ended;
  fade->EndEvent.Add([&](UIFade::FadeState s) { ended.push_back(s); });
  world.RunFrame(0.25f);
  EXPECT_FALSE(panel->RaycastTarget());

  fade->StartFade();  // nothing chosen: nothing happens
  EXPECT_FALSE(changer->IsChanging());

  fade->SetFade(UIFade::FadeState::In);
  // Choosing a fade already paints its starting colour, before StartFade and without a frame in
  // between.
  EXPECT_EQ(panel->Color(), kBlack.ToColorF());
  fade->StartFade();
  world.RunSeconds(1.5f, 0.25f);
  EXPECT_EQ(ended, std::vector<UIFade::FadeState>{UIFade::FadeState::In});
  EXPECT_EQ(fade->State(), UIFade::FadeState::None);
  EXPECT_EQ(panel->Color(), clear.ToColorF());
}

// The end callback picks and starts the opposite fade. Had the fade reset its state after raising
// EndEvent, it would wipe out the choice just made, and State would read None instead of In.
TEST_F(UIFadePanel, AFadeChainedFromTheEndCallbackRunsToItsOwnEnd) {
  std::vector<UIFade::FadeState> ended;
  fade->EndEvent.Add([&](UIFade::FadeState s) {
    ended.push_back(s);
    if (s == UIFade::FadeState::Out) {
      fade->SetFade(UIFade::FadeState::In);
      fade->StartFade();
    }
  });
  world.RunFrame(0.25f);
  fade->SetFade(UIFade::FadeState::Out);
  fade->StartFade();
  // Stops on the frame of the first end, so that the chained fade is caught while it is still
  // running.
  for (int i = 0; i < 12 && ended.empty(); ++i) world.RunFrame(0.25f);
  ASSERT_EQ(ended, std::vector<UIFade::FadeState>{UIFade::FadeState::Out});
  EXPECT_EQ(fade->State(), UIFade::FadeState::In);
  EXPECT_TRUE(changer->IsChanging());

  world.RunSeconds(1.5f, 0.25f);
  EXPECT_EQ(ended, (std::vector<UIFade::FadeState>{UIFade::FadeState::Out, UIFade::FadeState::In}));
  EXPECT_EQ(fade->State(), UIFade::FadeState::None);
  EXPECT_FALSE(changer->IsChanging());
  EXPECT_EQ(panel->Color(), clear.ToColorF());
}

}  // namespace
