// The SDL source fed with hand-built events: no window, no video subsystem.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/SdlInputSource.h"

namespace {
using namespace engine;

class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source.SetScreenSize({400, 800});
    source.SetDesktop(true);
  }
  void Frame() { source.Poll(state, time); }
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    source.HandleEvent(e);
  }
  void Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    source.HandleEvent(e);
  }
  void Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    source.HandleEvent(e);
  }
  void Key(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    source.HandleEvent(e);
  }

  SdlInputSource source;
  InputState state;
  Time time;
};

TEST_F(SdlInputTest, FingersGetSmallIdsAndPixelsFromTheBottomLeft) {
  Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f);
  Finger(SDL_FINGERDOWN, 77, 0.5f, 1.0f);
  Frame();
  ASSERT_EQ(state.touches.size(), 2u);
  EXPECT_EQ(state.touches[0].fingerId, 0);
  EXPECT_EQ(state.touches[0].position, Vec2(100, 600));
  EXPECT_EQ(state.touches[1].fingerId, 1);
  EXPECT_EQ(state.touches[1].position, Vec2(200, 0));

  Finger(SDL_FINGERUP, 9001, 0.25f, 0.25f);
  Frame();
  Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f);  // takes the freed id 0
  Frame();
  ASSERT_EQ(state.touches.size(), 2u);
  EXPECT_EQ(state.touches[1].fingerId, 0);
  EXPECT_EQ(state.touches[1].phase, TouchPhase::Began);
}

TEST_F(SdlInputTest, TouchesMadeUpFromTheMouseAreIgnored) {
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.touchId = SDL_MOUSE_TOUCHID;
  source.HandleEvent(e);
  Frame();
  EXPECT_TRUE(state.touches.empty());
}

TEST_F(SdlInputTest, MouseIsFlippedAndScaledToDrawablePixels) {
  source.SetWindowSize({200, 400});  // high-DPI: two pixels per window unit
  Button(SDL_MOUSEBUTTONDOWN, 50, 0);
  Frame();
  EXPECT_TRUE(state.mouse.primaryPressed);
  EXPECT_EQ(state.mouse.position, Vec2(100, 799));
  Motion(50, 399);
  Frame();
  EXPECT_EQ(state.mouse.position, Vec2(100, 1));
  Button(SDL_MOUSEBUTTONUP, 50, 399, SDL_BUTTON_RIGHT);
  Frame();
  EXPECT_TRUE(state.mouse.primaryHeld);  // only the left button counts
}

TEST_F(SdlInputTest, ArrowKeysHoldAFullLengthDragFromTheMiddle) {
  source.SetKeyDragLength(300);
  Key(SDL_KEYDOWN, SDL_SCANCODE_UP);
  Frame();
  EXPECT_TRUE(state.mouse.primaryPressed);
  EXPECT_EQ(state.mouse.position, Vec2(200, 400));
  Frame();
  EXPECT_TRUE(state.mouse.primaryHeld);
  EXPECT_EQ(state.mouse.position, Vec2(200, 700));

  Key(SDL_KEYDOWN, SDL_SCANCODE_D);  // up and right: same length, diagonal
  Key(SDL_KEYDOWN, SDL_SCANCODE_D, true);
  Frame();
  EXPECT_NEAR(state.mouse.position.x, 200 + 212.132f, 0.01f);
  EXPECT_NEAR(state.mouse.position.y, 400 + 212.132f, 0.01f);
  Motion(0, 0);  // the real mouse does not move the key drag
  Key(SDL_KEYUP, SDL_SCANCODE_UP);
  Frame();
  EXPECT_EQ(state.mouse.position, Vec2(500, 400));
  Key(SDL_KEYUP, SDL_SCANCODE_D);
  Frame();
  EXPECT_TRUE(state.mouse.primaryReleased);
}

TEST_F(SdlInputTest, KeysAndMouseTogetherKeepOneDragEach) {
  source.SetKeyDragLength(300);
  // The key drag lets go where it held the pointer, wherever the real mouse went meanwhile.
  Key(SDL_KEYDOWN, SDL_SCANCODE_UP);
  Frame();
  Frame();
  Motion(10, 10);
  Button(SDL_MOUSEBUTTONDOWN, 10, 10);  // the key drag owns the button
  Key(SDL_KEYUP, SDL_SCANCODE_UP);
  Frame();
  EXPECT_TRUE(state.mouse.primaryReleased);
  EXPECT_EQ(state.mouse.position, Vec2(200, 700));
  Button(SDL_MOUSEBUTTONUP, 10, 10);
  Frame();
  EXPECT_FALSE(state.mouse.primaryHeld);

  // A key held through a real drag steers once the button is let go.
  Button(SDL_MOUSEBUTTONDOWN, 100, 100);
  Frame();
  Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
  Frame();
  EXPECT_EQ(state.mouse.position, Vec2(100, 699));
  Button(SDL_MOUSEBUTTONUP, 100, 100);
  Frame();
  EXPECT_TRUE(state.mouse.primaryReleased);
  Frame();
  EXPECT_TRUE(state.mouse.primaryPressed);
  EXPECT_EQ(state.mouse.position, Vec2(200, 400));
  Frame();
  EXPECT_EQ(state.mouse.position, Vec2(-100, 400));
  Key(SDL_KEYUP, SDL_SCANCODE_LEFT);
  Frame();
  EXPECT_TRUE(state.mouse.primaryReleased);
  EXPECT_EQ(state.mouse.position, Vec2(-100, 400));
}

TEST_F(SdlInputTest, OppositeKeysCancelOut) {
  Key(SDL_KEYDOWN, SDL_SCANCODE_A);
  Frame();
  Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT);
  Frame();
  EXPECT_TRUE(state.mouse.primaryReleased);
}

TEST_F(SdlInputTest, KeysDoNothingOnAPhone) {
  source.SetDesktop(false);
  Key(SDL_KEYDOWN, SDL_SCANCODE_W);
  Frame();
  EXPECT_FALSE(state.mouse.primaryHeld);
  EXPECT_FALSE(state.desktop);
}

TEST_F(SdlInputTest, LosingFocusLiftsEverything) {
  Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
  Button(SDL_MOUSEBUTTONDOWN, 10, 10);
  Frame();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  source.HandleEvent(e);
  Frame();
  EXPECT_EQ(state.touches[0].phase, TouchPhase::Canceled);
  EXPECT_TRUE(state.mouse.primaryReleased);
  Finger(SDL_FINGERUP, 3, 0.5f, 0.5f);  // the late release finds no finger
  Frame();
  Frame();
  EXPECT_TRUE(state.touches.empty());
}

TEST_F(SdlInputTest, WhileTypingTheSteeringKeysDoNotSteer) {
  source.SetKeyDragLength(300);
  Key(SDL_KEYDOWN, SDL_SCANCODE_D);
  Frame();
  EXPECT_TRUE(state.mouse.primaryHeld);
  source.SetTextInputActive(true);
  Key(SDL_KEYDOWN, SDL_SCANCODE_W);  // typed, not steered
  Key(SDL_KEYUP, SDL_SCANCODE_D);    // the held key still lets go
  Frame();
  EXPECT_FALSE(state.mouse.primaryHeld);
  Frame();
  EXPECT_FALSE(state.mouse.primaryHeld);
  source.SetTextInputActive(false);
  Key(SDL_KEYDOWN, SDL_SCANCODE_W);
  Frame();
  EXPECT_TRUE(state.mouse.primaryHeld);
}

TEST_F(SdlInputTest, TypedTextReachesTheFrameOnce) {
  SDL_Event e{};
  e.type = SDL_TEXTEDITING;
  SDL_strlcpy(e.edit.text, "に", sizeof(e.edit.text));
  source.HandleEvent(e);
  e = {};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, "日本", sizeof(e.text.text));
  source.HandleEvent(e);
  Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE);
  Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, true);  // held: repeats
  Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
  Frame();
  EXPECT_EQ(state.text.typed, "日本");
  EXPECT_TRUE(state.text.compositionChanged);
  EXPECT_EQ(state.text.composition, "に");
  EXPECT_EQ(state.text.backspaces, 2);
  EXPECT_TRUE(state.text.submit);
  Frame();
  EXPECT_EQ(state.text.typed, "");
  EXPECT_FALSE(state.text.compositionChanged);
  EXPECT_EQ(state.text.composition, "に");  // still being composed
  EXPECT_EQ(state.text.backspaces, 0);
  EXPECT_FALSE(state.text.submit);
}

// A browser has a mouse, a touch screen or both: whichever went down last from rest decides
// whether the mouse or the fingers stand for the player's finger.
TEST_F(SdlInputTest, FollowingTheDeviceSwitchesOnlyFromRest) {
  source.SetFollowDevice(true);
  Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  Frame();
  EXPECT_FALSE(state.desktop);
  ASSERT_EQ(state.touches.size(), 1u);
  Button(SDL_MOUSEBUTTONDOWN, 10, 10);  // mid-touch: the finger keeps the game
  Frame();
  EXPECT_FALSE(state.desktop);
  Button(SDL_MOUSEBUTTONUP, 10, 10);
  Finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
  Frame();

  Button(SDL_MOUSEBUTTONDOWN, 10, 10);
  Frame();
  EXPECT_TRUE(state.desktop);
  EXPECT_TRUE(state.mouse.primaryPressed);
  Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f);  // the button is held: stays a desktop
  Frame();
  EXPECT_TRUE(state.desktop);
  Finger(SDL_FINGERUP, 2, 0.5f, 0.5f);
  Button(SDL_MOUSEBUTTONUP, 10, 10);
  Frame();

  Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
  Frame();
  EXPECT_FALSE(state.desktop);
  Finger(SDL_FINGERUP, 3, 0.5f, 0.5f);
  Frame();
  Key(SDL_KEYDOWN, SDL_SCANCODE_UP);  // keys steer only on a desktop, so a key makes one
  Frame();
  EXPECT_TRUE(state.desktop);
  EXPECT_TRUE(state.mouse.primaryPressed);
}

TEST_F(SdlInputTest, WithoutFollowingTheDeviceStaysPut) {
  Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  Frame();
  EXPECT_TRUE(state.desktop);
}

}  // namespace
