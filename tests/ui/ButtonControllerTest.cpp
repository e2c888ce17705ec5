/*
 * Feeds made-up finger presses to two buttons and checks the exact order of the callbacks they
 * fire, then checks how a rectangle fits itself to the screen's safe area. In the button tests
 * each callback appends "name:event" to one shared log, while the manager tells which button holds
 * the press. Calls on the event system take effect at once, so no frame is run there. The
 * safe-area tests work the other way: they set static screen state first, and the rectangle takes
 * it up when the world runs a frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSafeArea.h"
#include "engine/ui/UiEventSystem.h"
#include "ui/ButtonController.h"
#include "ui/ButtonManager.h"
#include "ui/PaddingSafeArea.h"

namespace {

using engine::Vec2;

// Buttons A (left) and B (right) on one canvas, fed through the UI event system.
class ButtonControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::SetConsoleEnabled(false);
    engine::Screen::SetSize(540, 960);
    events = world.AddService<engine::UiEventSystem>(world);
    manager = world.CreateObject("Buttons")->AddComponent<ButtonManager>();
    engine::SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    // The canvas must exist by now, since MakeButton looks it up in the world by type.
    a = MakeButton("A", {100, 100});
    b = MakeButton("B", {400, 100});
  }
  ButtonController* MakeButton(const std::string& name, Vec2 centre) {
    auto* rect = engine::RectTransform::Create(world, name,
                                               world.FindObjectOfType<engine::Canvas>()->Rect());
    // With both anchors on the parent's (0, 0) corner, the position counts from that corner, so a
    // press can be aimed with the same numbers.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetAnchoredPosition(centre);
    rect->Owner().AddComponent<engine::Image>();
    auto* button = rect->Owner().AddComponent<ButtonController>();
    // The name is captured by copy: the parameter refers to a temporary string that is gone once
    // MakeButton returns.
    button->OnPointerDownAction.Add([this, name] { log.push_back(name + ":down"); });
    button->OnPointerExitAction.Add([this, name] { log.push_back(name + ":exit"); });
    button->OnPointerClickAction.Add([this, name] { log.push_back(name + ":click"); });
    return button;
  }

  engine::World world;
  engine::UiEventSystem* events = nullptr;
  ButtonManager* manager = nullptr;
  ButtonController* a = nullptr;
  ButtonController* b = nullptr;
  std::vector<std::string> log;
  // onA and onB repeat the centres given in SetUp and must change with them; offAll is 600 units
  // from both in y.
  const Vec2 onA{100, 100}, onB{400, 100}, offAll{270, 700};
};

// The touch count runs 1, 2, 1, 0. Down fires on the first finger and click on the last lift,
// which also frees the holder.
TEST_F(ButtonControllerTest, TwoFingersOnOneButtonFireOnce) {
  events->PointerDown(onA, 0);
  events->PointerDown(onA, 1);
  EXPECT_EQ(a->TouchCount(), 2);
  events->PointerUp(onA, 0);
  EXPECT_EQ(log, std::vector<std::string>{"A:down"});
  EXPECT_EQ(manager->ActiveButton(), a);
  events->PointerUp(onA, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"A:down", "A:click"}));
  EXPECT_EQ(manager->ActiveButton(), nullptr);
  EXPECT_EQ(a->TouchCount(), 0);
}

// The log is read after the lift, so it shows both that the exit fires just once and that no click
// follows it.
TEST_F(ButtonControllerTest, APressLeavingTheButtonEndsAsAnExit) {
  events->PointerDown(onA);
  events->PointerMove(offAll);
  events->PointerUp(offAll);
  EXPECT_EQ(log, (std::vector<std::string>{"A:down", "A:exit"}));
  EXPECT_EQ(manager->ActiveButton(), nullptr);
}

TEST_F(ButtonControllerTest, OnlyTheHolderFires) {
  events->PointerDown(onA, 0);
  events->PointerDown(onB, 1);  // counted, silent
  EXPECT_EQ(b->TouchCount(), 1);
  events->PointerUp(onA, 0);
  // Freeing the holder does not hand the press to B, although B still has a finger on it.
  EXPECT_EQ(manager->ActiveButton(), nullptr);
  events->PointerUp(onB, 1);  // B never held the press
  EXPECT_EQ(log, (std::vector<std::string>{"A:down", "A:click"}));

  // With the holder gone, B takes the next press.
  events->PointerDown(onB);
  events->PointerUp(onB);
  EXPECT_EQ(log, (std::vector<std::string>{"A:down", "A:click", "B:down", "B:click"}));
}

// B's count runs 1 (silent, A holds), 2 (B now holds, but down belongs to a first finger), 1, 0.
// The last lift clicks, so a click can come without a down before it.
TEST_F(ButtonControllerTest, AnOldPressDoesNotFireDownWhenItBecomesHolder) {
  events->PointerDown(onA, 0);
  events->PointerDown(onB, 1);
  events->PointerUp(onA, 0);
  events->PointerDown(onB, 2);  // B becomes the holder, but this is not its only press
  EXPECT_EQ(manager->ActiveButton(), b);
  events->PointerUp(onB, 1);
  events->PointerUp(onB, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"A:down", "A:click", "B:click"}));
}

TEST_F(ButtonControllerTest, DisabledButtonsIgnoreEventsAndDisablingDropsAPress) {
  struct Case {
    const char* name;
    void (*off)(ButtonController&);
  } cases[] = {
      {"runtime switch", [](ButtonController& c) { c.SetEnableButton(false); }},
      {"authored switch", [](ButtonController& c) { c.m_EnableInterface = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.off(*a);
    events->PointerDown(onA);
    events->PointerUp(onA);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(a->TouchCount(), 0);
    // Each case turns off just one switch; turning both back on readies the button for the next
    // case and for the press below.
    a->SetEnableButton(true);
    a->m_EnableInterface = true;
  }

  events->PointerDown(onA);
  a->SetEnabled(false);  // behaves as an exit: the holder is freed
  EXPECT_EQ(log, (std::vector<std::string>{"A:down", "A:exit"}));
  EXPECT_EQ(manager->ActiveButton(), nullptr);
  events->PointerUp(onA);
  EXPECT_EQ(log.size(), 2u);
}

// Switching off silences the callbacks but must not skip the bookkeeping: if the manager kept A as
// holder, B could not fire in the second half of each round.
TEST_F(ButtonControllerTest, SwitchingOffAHeldButtonStillLetsGoOfThePress) {
  struct Case {
    const char* name;
    // These endings capture the fixture, so a plain function pointer could not hold them.
    std::function<void()> end;
  } cases[] = {
      {"lifted on the button", [this] { events->PointerUp(onA); }},
      {"slid off",
       [this] {
         events->PointerMove(offAll);
         events->PointerUp(offAll);
       }},
      {"component disabled", [this] { a->SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    // Undoes the previous round, which left the button switched off and, in the last case, the
    // component disabled too.
    a->SetEnabled(true);
    a->SetEnableButton(true);
    events->PointerDown(onA);
    a->SetEnableButton(false);
    c.end();
    EXPECT_EQ(log, std::vector<std::string>{"A:down"});  // switched off: no exit or click
    EXPECT_EQ(a->TouchCount(), 0);
    EXPECT_EQ(manager->ActiveButton(), nullptr);
    // The other button is free to take presses.
    events->PointerDown(onB);
    events->PointerUp(onB);
    EXPECT_EQ(log, (std::vector<std::string>{"A:down", "B:down", "B:click"}));
  }
}

class SafeAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::SetSize(1000, 2000);
    engine::ScreenSafeArea::SetOrientation(0);
    engine::ScreenSafeArea::ResetSafeArea();
  }
  // Screen size, orientation and safe area are static and outlive the world, so they are put back
  // for whichever test runs next in this process.
  void TearDown() override {
    engine::Screen::SetSize(540, 960);
    engine::ScreenSafeArea::SetOrientation(0);
    engine::ScreenSafeArea::ResetSafeArea();
  }
  engine::RectTransform* MakePadding() {
    engine::SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* rect =
        engine::RectTransform::Create(world, "Safe", canvas->GetComponent<engine::RectTransform>());
    // A size other than zero, so that a zero size after the fit proves the component cleared it.
    rect->SetSizeDelta({30, 30});
    rect->Owner().AddComponent<PaddingSafeArea>();
    return rect;
  }
  engine::World world;
};

TEST_F(SafeAreaTest, FitsTheSafeAreaAndRefitsOncePerTurn) {
  engine::ScreenSafeArea::SetSafeArea({0, 100, 1000, 1800});  // notch and home bar
  engine::ScreenSafeArea::SetOrientation(1);
  engine::RectTransform* rect = MakePadding();
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(rect->SizeDelta(), Vec2(0, 0));
  // Anchors are fractions of the screen: 100 / 2000 = 0.05 at the low edge and (100 + 1800) / 2000
  // = 0.95 at the high one.
  EXPECT_EQ(rect->AnchorMin(), Vec2(0, 0.05f));
  EXPECT_EQ(rect->AnchorMax(), Vec2(1, 0.95f));
  EXPECT_EQ(rect->WorldRect(), (engine::UiRect{0, 100, 1000, 1800}));

  // Same orientation: a changed area is not looked at.
  engine::ScreenSafeArea::SetSafeArea({0, 0, 1000, 2000});
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(rect->AnchorMin(), Vec2(0, 0.05f));

  engine::Screen::SetSize(2000, 1000);
  engine::ScreenSafeArea::SetSafeArea({100, 0, 1800, 1000});
  // Size, area and orientation all change before the next frame. Were the area to arrive a frame
  // after the turn, it would go unseen until another turn.
  engine::ScreenSafeArea::SetOrientation(2);
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(rect->AnchorMin(), Vec2(0.05f, 0));
  EXPECT_EQ(rect->AnchorMax(), Vec2(0.95f, 1));
}

// A desktop window or a browser page has no orientation sensor: its platform layer reports each
// change of the screen or its safe area, and the rectangle refits once per report.
TEST_F(SafeAreaTest, AReportedScreenChangeRefitsOnce) {
  // Moves the orientation off 0, at which the rectangle refits every frame and would pick up the
  // late insets below without a report.
  engine::ScreenSafeArea::ReportScreenChange();
  const int first = engine::ScreenSafeArea::Orientation();
  engine::RectTransform* rect = MakePadding();
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(rect->WorldRect(), (engine::UiRect{0, 0, 1000, 2000}));

  // Insets that come after the first fit (a page reads them late) wait for their report.
  engine::ScreenSafeArea::SetInsets({100, 100, 0, 0});
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(rect->WorldRect(), (engine::UiRect{0, 0, 1000, 2000}));
  engine::ScreenSafeArea::ReportScreenChange();
  // A report shows itself as a changed orientation value, which must also stay clear of 0.
  EXPECT_NE(engine::ScreenSafeArea::Orientation(), first);
  EXPECT_NE(engine::ScreenSafeArea::Orientation(), 0);
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(rect->WorldRect(), (engine::UiRect{0, 100, 1000, 1800}));

  // Turned to landscape: the new shape and its insets.
  engine::Screen::SetSize(2000, 1000);
  // The first pair of insets trims y, as seen above, and the second trims x: 100 / 2000 = 0.05 on
  // each side.
  engine::ScreenSafeArea::SetInsets({0, 0, 100, 100});
  engine::ScreenSafeArea::ReportScreenChange();
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(rect->AnchorMin(), Vec2(0.05f, 0));
  EXPECT_EQ(rect->AnchorMax(), Vec2(0.95f, 1));
}

TEST_F(SafeAreaTest, UnknownOrientationRefitsEveryFrameAndDefaultsToTheWholeScreen) {
  engine::RectTransform* rect = MakePadding();
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(rect->WorldRect(), (engine::UiRect{0, 0, 1000, 2000}));
  // The orientation is still 0 from SetUp, so the new area counts without a turn or report: 500 /
  // 1000 = 0.5.
  engine::ScreenSafeArea::SetSafeArea({0, 0, 500, 2000});
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(rect->AnchorMax(), Vec2(0.5f, 1));
}

}  // namespace
