// Folding raw pointer events into frames: nothing is lost between two frames, and every frame
// shows at most one transition per finger and button.
#include <gtest/gtest.h>

#include "engine/input/InputEventQueue.h"

namespace {
using engine::InputEventQueue;
using engine::InputState;
using engine::TouchPhase;
using engine::Vec2;

// Feeds raw pointer events into a queue and checks the InputState that successive Advance calls
// fill in, one call standing for one frame. The same state object is passed every time, so phases
// and deltas follow on from the frame before. An event that would be a second transition for its
// finger or button stays queued for a later Advance. That is why a test that sends a down and an
// up together has to advance twice to see both.
TEST(InputEventQueueTest, PressAndReleaseBetweenTwoFramesShowOnTwoFrames) {
  InputEventQueue q;
  InputState s;
  q.FingerDown(0, {10, 20});
  q.FingerUp(0, Vec2{10, 20});
  q.Advance(s);
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
  q.Advance(s);
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Ended);
  q.Advance(s);
  EXPECT_TRUE(s.touches.empty());
}

TEST(InputEventQueueTest, PressFrameReportsWhereTheFingerWentDown) {
  InputEventQueue q;
  InputState s;
  q.FingerDown(0, {10, 20});
  q.FingerMove(0, {15, 20});
  q.FingerMove(0, {30, 25});
  // Both moves wait behind the press frame, which keeps (10, 20). The next Advance folds them into
  // one step: (30 - 10, 25 - 20) = (20, 5).
  q.Advance(s);
  EXPECT_EQ(s.touches[0].position, Vec2(10, 20));
  EXPECT_EQ(s.touches[0].deltaPosition, Vec2(0, 0));
  q.Advance(s);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Moved);
  EXPECT_EQ(s.touches[0].position, Vec2(30, 25));
  EXPECT_EQ(s.touches[0].deltaPosition, Vec2(20, 5));  // both moves of the frame
  q.Advance(s);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(s.touches[0].deltaPosition, Vec2(0, 0));
}

TEST(InputEventQueueTest, AFingerReusingAnIdThatEndedWaitsForTheNextFrame) {
  InputEventQueue q;
  InputState s;
  q.FingerDown(0, {1, 1});
  q.Advance(s);
  // This up carries no position, so the ending touch must keep (1, 1) and not pick up the (50, 50)
  // of the new press.
  q.FingerUp(0);
  q.FingerDown(0, {50, 50});
  q.Advance(s);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Ended);
  EXPECT_EQ(s.touches[0].position, Vec2(1, 1));
  q.Advance(s);
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
  EXPECT_EQ(s.touches[0].position, Vec2(50, 50));
}

TEST(InputEventQueueTest, FingersKeepTheOrderTheyWentDownIn) {
  InputEventQueue q;
  InputState s;
  q.FingerDown(3, {1, 1});
  q.Advance(s);
  // Id 3 went down before id 1, so sorting by id would fail here. The cancelled touch stays listed
  // for one frame, then finger 1 moves up to index 0.
  q.FingerDown(1, {2, 2});
  q.FingerCancel(3);
  q.Advance(s);
  ASSERT_EQ(s.touches.size(), 2u);
  EXPECT_EQ(s.touches[0].fingerId, 3);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Canceled);
  EXPECT_EQ(s.touches[1].fingerId, 1);
  q.Advance(s);
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].fingerId, 1);
}

TEST(InputEventQueueTest, MouseClickBetweenFramesIsHeldOnTheFirstAndReleasedOnTheNext) {
  InputEventQueue q;
  InputState s;
  q.MouseDown({5, 6});
  q.MouseMove({7, 8});
  q.MouseUp({7, 8});
  q.Advance(s);
  EXPECT_TRUE(s.mouse.primaryPressed);
  EXPECT_TRUE(s.mouse.primaryHeld);
  EXPECT_FALSE(s.mouse.primaryReleased);
  EXPECT_EQ(s.mouse.position, Vec2(5, 6));
  q.Advance(s);
  EXPECT_FALSE(s.mouse.primaryPressed);
  EXPECT_FALSE(s.mouse.primaryHeld);
  EXPECT_TRUE(s.mouse.primaryReleased);
  EXPECT_EQ(s.mouse.position, Vec2(7, 8));
  q.Advance(s);
  EXPECT_FALSE(s.mouse.primaryReleased);
  EXPECT_TRUE(q.Empty());
}

TEST(InputEventQueueTest, StrayEventsAreIgnored) {
  InputEventQueue q;
  InputState s;
  // Neither finger 4 nor the button ever went down. The events must also leave the queue, or Empty
  // would stay false.
  q.FingerMove(4, {1, 1});
  q.FingerUp(4);
  q.MouseUp({1, 1});
  q.Advance(s);
  EXPECT_TRUE(s.touches.empty());
  EXPECT_FALSE(s.mouse.primaryReleased);
  EXPECT_TRUE(q.Empty());
}

}  // namespace
