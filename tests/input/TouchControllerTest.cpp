// Tap, swipe and flick, and the steering vector, played through input scripts on a phone (the
// first finger) and on a desktop (the left mouse button).
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInputSource.h"
#include "input/TouchController.h"

namespace {
using Common::TouchManagment::TouchController;
using Common::TouchManagment::TouchParam;
using engine::InputScript;
using engine::InputScriptAction;
using engine::Vec2;
using Type = TouchController::TouchType;

// Hold times in the cases are frame counts at this step: 18 frames are 0.3 s.
constexpr float kFrame = 1.0f / 60.0f;
const Vec2 kStart{200, 300};

// The parameter is true for the desktop and false for the phone, so each TEST_P body runs on both.
// The raw pointers refer to objects reached through world and are not freed here.
class TouchControllerTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    engine::log::SetConsoleEnabled(false);
    input = world.AddService<engine::InputService>();
    finger = input->Scripted();
    finger->SetDesktop(GetParam());
    touch = world.CreateObject("TouchController")->AddComponent<TouchController>();
  }
  void Frame() { world.RunFrame(kFrame); }

  // Press at kStart, move by `drag` on the next frame, hold for `heldFrames` frames in all,
  // release on the frame after (0: move and release together on the frame after the press).
  void Play(Vec2 drag, int heldFrames) {
    // Frame numbers count from Load, which lets a test load one script after another. The move is
    // queued ahead of the release because with heldFrames 0 both fall on frame 1.
    InputScript script;
    const auto at = [&](int64_t frame, InputScriptAction::Type type, std::optional<Vec2> p) {
      InputScriptAction a;
      a.type = type;
      a.frame = frame;
      a.at = p;
      script.actions.push_back(a);
    };
    at(0, InputScriptAction::Type::Press, kStart);
    at(1, InputScriptAction::Type::Move, kStart + drag);
    at(heldFrames + 1, InputScriptAction::Type::Release, std::nullopt);
    finger->Load(std::move(script));
  }

  engine::World world;
  engine::InputService* input = nullptr;
  engine::ScriptedInputSource* finger = nullptr;
  TouchController* touch = nullptr;
};

struct TouchCase {
  const char* name;
  Vec2 drag;
  int heldFrames;
  Type heldType;
  Type releasedType;
  // Degrees clockwise from straight up: right is 90, down 180, left 270; 0 also stands for no
  // flick.
  float flickAngle;
};

// The default limits are 0.3 s and 30 units for a flick and 50 units for a swipe, all inclusive.
// Each axis is compared by itself: 49 by 49 is about 69 units long but still a tap, while 40 by 60
// is a swipe because of its 60 alone. On release a flick takes precedence, so 80 units in 0.1 s is
// a swipe while held and ends as a flick.
const TouchCase kCases[] = {
    {"still finger", {0, 0}, 30, Type::Tap, Type::Tap, 0},
    {"drag 40 right 60 up", {40, 60}, 30, Type::Swipe, Type::Swipe, 0},
    {"drag 49 by 49", {49, 49}, 30, Type::Tap, Type::Tap, 0},
    {"drag 50 left", {-50, 0}, 30, Type::Swipe, Type::Swipe, 0},
    {"0.2 s, 35 left", {-35, 0}, 12, Type::Tap, Type::Flick, 270},
    {"0.3 s exactly, 35 left", {-35, 0}, 18, Type::Tap, Type::Flick, 270},
    {"0.3167 s, 35 left", {-35, 0}, 19, Type::Tap, Type::Tap, 0},
    {"flick up", {0, 40}, 6, Type::Tap, Type::Flick, 0},
    {"flick right", {40, 0}, 6, Type::Tap, Type::Flick, 90},
    {"flick down", {0, -40}, 6, Type::Tap, Type::Flick, 180},
    {"flick down-left", {-40, -40}, 6, Type::Tap, Type::Flick, 225},
    {"quick swipe is a flick", {0, 80}, 6, Type::Swipe, Type::Flick, 0},
    {"short quick move", {29, -29}, 6, Type::Tap, Type::Tap, 0},
    {"released the frame after the press", {30, 0}, 0, Type::Tap, Type::Flick, 90},
    {"released at once, too short", {29, 0}, 0, Type::Tap, Type::Tap, 0},
};

// All cases share one controller, so anything left over from a touch would show up in the next
// case.
TEST_P(TouchControllerTest, ClassifiesEachFinishedTouch) {
  for (const TouchCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Play(c.drag, c.heldFrames);
    Frame();
    ASSERT_TRUE(touch->IsTouchDown());
    EXPECT_EQ(touch->GetCurrTouchType(), Type::Tap);
    EXPECT_EQ(touch->GetSwipeDirection(), Vec2(0, 0));
    for (int i = 0; i < c.heldFrames; ++i) {
      Frame();
      ASSERT_TRUE(touch->IsTouching());
      EXPECT_EQ(touch->GetCurrTouchType(), c.heldType);
      EXPECT_EQ(touch->GetSwipeDirection(), c.drag);
      EXPECT_EQ(touch->GetSwipeRange(), glm::abs(c.drag));
    }
    // The press frame adds no time, so only the held frames are counted; the tolerance covers
    // float rounding.
    EXPECT_NEAR(touch->GetTouchTime(), c.heldFrames * kFrame, 1e-5f);

    // The release frame adds no time either: 18 held frames still end as a flick, which one more
    // frame would prevent, as the 19-frame case shows.
    Frame();
    ASSERT_TRUE(touch->IsTouchUp());
    EXPECT_EQ(touch->GetTouchType(), c.releasedType);
    EXPECT_EQ(touch->GetTouchEndPosition(), kStart + c.drag);
    if (c.releasedType == Type::Flick) {
      EXPECT_NEAR(touch->GetFlickAngle(), c.flickAngle, 1e-3f);
      EXPECT_EQ(touch->GetFlickRange(), glm::abs(c.drag));
    } else {
      EXPECT_EQ(touch->GetFlickAngle(), 0);
      EXPECT_EQ(touch->GetFlickRange(), Vec2(0, 0));
    }
    // The steering vector lasts through the release frame.
    if (c.heldFrames > 0) {
      EXPECT_EQ(touch->GetSwipeDirection(), c.drag);
    }

    Frame();  // everything but the positions is reset
    EXPECT_EQ(touch->GetTouchType(), Type::None);
    EXPECT_EQ(touch->GetCurrTouchType(), Type::None);
    EXPECT_EQ(touch->GetSwipeDirection(), Vec2(0, 0));
    EXPECT_EQ(touch->GetSwipeRange(), Vec2(0, 0));
    EXPECT_EQ(touch->GetFlickRange(), Vec2(0, 0));
    EXPECT_EQ(touch->GetFlickAngle(), 0);
    EXPECT_EQ(touch->GetTouchTime(), 0);
    EXPECT_EQ(touch->GetTouchStartPosition(), kStart);
    EXPECT_EQ(touch->GetTouchEndPosition(), kStart + c.drag);
  }
}

// The type is worked out anew from the current offset each frame: 120 up is a swipe, and (10, 5)
// from the start falls below 50 on both axes again.
TEST_P(TouchControllerTest, FingerBackNearItsStartIsATapAgain) {
  finger->PressAt(kStart);
  Frame();
  finger->MoveTo(kStart + Vec2(0, 120));
  Frame();
  EXPECT_EQ(touch->GetCurrTouchType(), Type::Swipe);
  finger->MoveTo(kStart + Vec2(10, 5));
  Frame();
  EXPECT_EQ(touch->GetCurrTouchType(), Type::Tap);
  EXPECT_EQ(touch->GetSwipeDirection(), Vec2(10, 5));
}

TEST_P(TouchControllerTest, AuthoredThresholdsReplaceTheDefaults) {
  // Longest flick time 0.5 s, smallest flick 100 units, smallest swipe 20 units: a held 35-unit
  // drag is a swipe under these limits but a tap under the defaults.
  touch->SetTouchParam(std::make_shared<TouchParam>(0.5f, Vec2(100, 100), Vec2(20, 20)));
  Play({-35, 0}, 24);  // 0.4 s: inside the longer flick time, but short of the flick range
  for (int i = 0; i < 25; ++i) Frame();
  EXPECT_EQ(touch->GetCurrTouchType(), Type::Swipe);
  Frame();
  EXPECT_EQ(touch->GetTouchType(), Type::Swipe);
}

TEST_P(TouchControllerTest, StartPositionCanBeMovedWhileHeld) {
  finger->PressAt(kStart);
  Frame();
  finger->MoveTo(kStart + Vec2(80, 0));
  Frame();
  // The start moves to the finger at (280, 300), so the next position (290, 310) gives (10, 10), a
  // tap, though the finger is 90 units to the right of where it was pressed.
  touch->UpdateTouchStartPosition();
  finger->MoveTo(kStart + Vec2(90, 10));
  Frame();
  EXPECT_EQ(touch->GetSwipeDirection(), Vec2(10, 10));
  EXPECT_EQ(touch->GetCurrTouchType(), Type::Tap);
}

INSTANTIATE_TEST_SUITE_P(PhoneAndDesktop, TouchControllerTest, ::testing::Bool(),
                         [](const auto& caseInfo) { return caseInfo.param ? "Desktop" : "Phone"; });

class TouchSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::SetConsoleEnabled(false);
    input = world.AddService<engine::InputService>();
    finger = input->Scripted();
    touch = world.CreateObject("TouchController")->AddComponent<TouchController>();
  }
  engine::World world;
  engine::InputService* input = nullptr;
  engine::ScriptedInputSource* finger = nullptr;
  TouchController* touch = nullptr;
};

TEST_F(TouchSourceTest, OnADesktopTheMouseStandsForTheFingerButIsNoTouch) {
  finger->SetDesktop(true);
  finger->MousePressAt({10, 10});
  world.RunFrame(kFrame);
  EXPECT_TRUE(touch->IsTouchDown());
  EXPECT_FALSE(touch->IsTouch());
  finger->MouseMoveTo({10, 70});
  world.RunFrame(kFrame);
  EXPECT_EQ(touch->GetSwipeDirection(), Vec2(0, 60));
}

TEST_F(TouchSourceTest, OnAPhoneOnlyTheFirstFingerCounts) {
  finger->SetMirrorMouse(false);
  finger->MousePressAt({10, 10});  // a phone's mouse is not read
  world.RunFrame(kFrame);
  EXPECT_FALSE(touch->IsTouchDown());
  finger->PressAt(kStart, 0);
  world.RunFrame(kFrame);
  // The second finger lands on the same frame in which the first moves; the vector (0, 60) comes
  // from the first alone.
  finger->PressAt({0, 0}, 1);
  finger->MoveTo(kStart + Vec2(0, 60), 0);
  world.RunFrame(kFrame);
  EXPECT_TRUE(touch->IsTouch());
  EXPECT_EQ(touch->GetSwipeDirection(), Vec2(0, 60));
}

// Only a touch the controller saw begin is followed. A second finger left on the screen after
// the first one lifted, or a finger already down before the controller ran, must not steer from
// the old start position nor end in a flick.
TEST_F(TouchSourceTest, AFingerThatWasNotSeenGoingDownNeverSteers) {
  finger->SetMirrorMouse(false);
  finger->PressAt(kStart, 0);
  world.RunFrame(kFrame);
  finger->PressAt({400, 100}, 1);
  finger->MoveTo(kStart + Vec2(0, 60), 0);
  world.RunFrame(kFrame);
  ASSERT_EQ(touch->GetSwipeDirection(), Vec2(0, 60));
  finger->Release(0);
  world.RunFrame(kFrame);
  EXPECT_TRUE(touch->IsTouchUp());
  for (int i = 0; i < 5; ++i) {
    // Measured from the old start (200, 300) this finger would be off by (200, -200), far past the
    // swipe limit, so following it by mistake could not go unnoticed.
    finger->MoveTo(Vec2(400, 100) + Vec2(0, 10.0f * i), 1);
    world.RunFrame(kFrame);
    EXPECT_TRUE(touch->IsTouching());  // the platform still reports the second finger...
    EXPECT_EQ(touch->GetSwipeDirection(), Vec2(0, 0));  // ...but it is not the tracked touch
    EXPECT_EQ(touch->GetCurrTouchType(), TouchController::TouchType::None);
  }
  finger->Release(1);
  world.RunFrame(kFrame);
  EXPECT_EQ(touch->GetTouchType(), TouchController::TouchType::None);
  EXPECT_EQ(touch->GetFlickAngle(), 0);

  // A finger that was already down while the controller was switched off.
  touch->Owner().SetActive(false);
  // The press happens while the controller is inactive; once it is active again the finger is
  // already held, and the move of 80 up would be a swipe if it were followed.
  finger->PressAt({10, 10}, 0);
  world.RunFrame(kFrame);
  touch->Owner().SetActive(true);
  finger->MoveTo({10, 90}, 0);
  world.RunFrame(kFrame);
  EXPECT_EQ(touch->GetSwipeDirection(), Vec2(0, 0));
  // A fresh press is followed again.
  finger->Release(0);
  world.RunFrame(kFrame);
  finger->PressAt(kStart, 0);
  world.RunFrame(kFrame);
  finger->MoveTo(kStart + Vec2(-70, 0), 0);
  world.RunFrame(kFrame);
  EXPECT_EQ(touch->GetSwipeDirection(), Vec2(-70, 0));
  EXPECT_EQ(touch->GetCurrTouchType(), TouchController::TouchType::Swipe);
}

TEST_F(TouchSourceTest, MovingTheStartWithNoFingerDownKeepsIt) {
  finger->PressAt(kStart);
  world.RunFrame(kFrame);
  finger->Release();
  world.RunFrame(kFrame);
  // The frame before this one handles the release and this one the reset, so no touch is left when
  // the start is asked to move.
  world.RunFrame(kFrame);
  touch->UpdateTouchStartPosition();
  EXPECT_EQ(touch->GetTouchStartPosition(), kStart);
}

TEST_F(TouchSourceTest, HoldTimeIsScaledTime) {
  finger->PressAt(kStart);
  world.RunFrame(kFrame);
  world.GetTime().SetTimeScale(0);
  // Ten frames at time scale 0 add nothing, and the three after them count in full, giving 0.05 s.
  world.RunFrames(10, kFrame);
  EXPECT_EQ(touch->GetTouchTime(), 0);
  world.GetTime().SetTimeScale(1);
  world.RunFrames(3, kFrame);
  EXPECT_NEAR(touch->GetTouchTime(), 3 * kFrame, 1e-6f);
}

TEST(TouchParamTest, ReadsTheAuthoredAssetAndKeepsDefaultsForBadFields) {
  const auto shipped = TouchParam::Load("Input/TouchParam");
  EXPECT_FLOAT_EQ(shipped->FlickMaxTime(), 0.3f);
  EXPECT_EQ(shipped->FlickMinRange(), Vec2(30, 30));
  EXPECT_EQ(shipped->SwipeMinRange(), Vec2(50, 50));

  engine::LogCapture logs;
  // A field of the wrong type falls back to its own default and leaves the others alone: the text
  // flick time and the array swipe range are refused, the flick range is kept. One log line names
  // the first problem and counts the rest.
  const auto p = TouchParam::FromJson(
      R"({"m_FlickMaxTime": "fast", "m_FlickMinRange": {"x": 12, "y": 14},
          "m_SwipeMinRange": [1, 2]})",
      "Input/Bad");
  EXPECT_FLOAT_EQ(p->FlickMaxTime(), 0.3f);
  EXPECT_EQ(p->FlickMinRange(), Vec2(12, 14));
  EXPECT_EQ(p->SwipeMinRange(), Vec2(50, 50));
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error,
                            "TouchParam Input/Bad: /m_FlickMaxTime: expected a number, found "
                            "string (and 1 more)"));

  // Text that does not parse still gives an object with defaults, not null, as the flick time
  // shows.
  const auto broken = TouchParam::FromJson("{oops", "Input/Broken");
  EXPECT_FLOAT_EQ(broken->FlickMaxTime(), 0.3f);
  EXPECT_TRUE(
      logs.Contains(engine::LogLevel::Error, "TouchParam Input/Broken: parse error at line 1"));
}

}  // namespace
