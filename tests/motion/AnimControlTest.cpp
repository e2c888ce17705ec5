/*
 * Checks three ways of playing clips and two small helpers, in fixed steps of 1/8 s.
 * AnimController is a component that the world updates, Generic::AnimController<Pose> is a plain
 * object that the tests update by hand, and SimpleAnim plays clips from its own list through a
 * graph. The first two pass requests to the AnimationPlayer of a Scene, so tests compare what the
 * controller reports with what the player shows. The clips drive scale x from different start
 * values, which lets a test read off the clip that is showing.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "motion/AnimController.h"
#include "motion/AnimControllerT.h"
#include "motion/AnimationPlayerExtension.h"
#include "motion/EaseCurveExtension.h"
#include "motion/SimpleAnim.h"

namespace {
using engine::AnimationClip;
using engine::AnimationClipPtr;
using engine::AnimChannel;
using engine::EaseCurve;
using AnimState = AnimController::AnimState;

// Binary fractions, so that times add up exactly.
constexpr float kDt = 0.125f;

// Scale x rising from `from` by one per second.
AnimationClipPtr Clip(float from, bool loop = false, float length = 1) {
  auto c = std::make_shared<AnimationClip>();
  c->name = "clip";
  c->length = length;
  c->loop = loop;
  // The value at time t is from + t: Clip(10) runs from 10 to 11 in one second, so it cannot be
  // mistaken for Clip(0) or Clip(20).
  c->curves = {{"", AnimChannel::ScaleX, EaseCurve::Linear(0, from, length, from + length)}};
  return c;
}

struct Scene {
  engine::World world;
  engine::SceneObject* root = world.CreateObject("actor");
  engine::AnimationPlayer* player = root->AddComponent<engine::AnimationPlayer>();

  explicit Scene(bool attackLoops = false) {
    player->AddState("Idle", Clip(0, true));
    player->AddState("Move", Clip(10, true));
    player->AddState("Attack", Clip(20, attackLoops));
    player->AddState("Death", Clip(30));
  }
  float Normalized() const { return player->CurrentStateInfo().normalizedTime; }
  bool Current(const char* name) const { return player->CurrentStateInfo().IsName(name); }
  bool Next(const char* name) const { return player->NextStateInfo().IsName(name); }
};

struct ControllerScene : Scene {
  AnimController* controller = root->AddComponent<AnimController>();
  ControllerScene() { controller->SetAnimator(player); }
};

// The arguments after the state are the lock, the force flag, the fade time and the callback. A
// request made during the lock waits in NextState, while the player goes on with Attack.
TEST(AnimController, LockedStateQueuesTheNextUntilItHasPlayedThrough) {
  ControllerScene s;
  int done = 0;
  s.controller->SetAnimation(AnimState::Attack, true, false, 0.25f, [&] { ++done; });
  s.controller->SetAnimation(AnimState::Move);
  EXPECT_EQ(s.controller->m_eAnimState(), AnimState::Attack);
  EXPECT_EQ(s.controller->NextState(), AnimState::Move);
  // Attack takes over after the 0.25 s fade; the lock lets go at normalised 1 - 0.25.
  s.world.RunFrames(6, kDt);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(s.Current("Attack"));
  EXPECT_FALSE(s.Next("Move"));
  // The seventh frame does it all: it runs the callback, clears the lock and starts the fade to
  // Move. The four frames after it show that the callback is not repeated.
  s.world.RunFrame(kDt);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(s.controller->StateCompleteWait(), AnimState::None);
  EXPECT_EQ(s.controller->m_eAnimState(), AnimState::Move);
  EXPECT_TRUE(s.Next("Move"));
  s.world.RunFrames(4, kDt);
  EXPECT_TRUE(s.Current("Move"));
  EXPECT_EQ(done, 1);
}

TEST(AnimController, ALockAloneDoesNotPlayItsStateASecondTime) {
  ControllerScene s;
  s.controller->SetAnimation(AnimState::Death, true, false, 0.25f);
  s.world.RunFrames(12, kDt);
  EXPECT_EQ(s.controller->StateCompleteWait(), AnimState::None);
  EXPECT_TRUE(s.Current("Death"));
  EXPECT_FALSE(s.player->IsInTransition());
  // Twelve frames are 1.5 s. Had Death begun again when the lock let go, around the seventh frame,
  // it would still be below 1 here.
  EXPECT_GT(s.Normalized(), 1.0f);
}

// Attack, then Move, then Attack again while locked: the last request is Attack, so it plays
// once more when the lock lets go.
TEST(AnimController, TheLocksOwnStateAskedForAgainAfterAnotherPlaysAgain) {
  ControllerScene s;
  s.controller->SetAnimation(AnimState::Attack, true, false, 0.25f);
  s.controller->SetAnimation(AnimState::Move);
  s.controller->SetAnimation(AnimState::Attack);
  s.world.RunFrames(7, kDt);
  EXPECT_EQ(s.controller->StateCompleteWait(), AnimState::None);
  EXPECT_EQ(s.controller->m_eAnimState(), AnimState::Attack);
  EXPECT_TRUE(s.Next("Attack"));
}

TEST(AnimController, ForcedLockReplacesTheLockAndRunsTheOldCallback) {
  ControllerScene s;
  std::vector<std::string> calls;
  s.controller->SetAnimation(AnimState::Attack, true, false, 0.25f, [&] { calls.push_back("a"); });
  // The third argument forces the change through the lock. Attack's callback runs at once, within
  // this call, while Death's waits for its own end.
  s.controller->SetAnimation(AnimState::Death, true, true, 0.25f, [&] { calls.push_back("d"); });
  EXPECT_EQ(calls, std::vector<std::string>{"a"});
  EXPECT_EQ(s.controller->StateCompleteWait(), AnimState::Death);
  EXPECT_TRUE(s.Next("Death"));
}

TEST(AnimController, RepeatedRequestIsIgnoredUntilStateReset) {
  ControllerScene s;
  s.controller->SetAnimation(AnimState::Move, false, false, 0);
  s.world.RunFrames(4, kDt);
  s.controller->SetAnimation(AnimState::Move, false, false, 0);
  EXPECT_FLOAT_EQ(s.Normalized(), 0.5f);  // still playing on
  // A repeat is recognised by the remembered state; forgetting it lets the same request start the
  // clip from 0. The fade of 0 switches at once, so Normalized already reads Move.
  s.controller->StateReset();
  s.controller->SetAnimation(AnimState::Move, false, false, 0);
  EXPECT_FLOAT_EQ(s.Normalized(), 0.0f);  // started again
}

TEST(AnimController, DelayedStartWaitsScaledTimeAndIsCancelledByANewRequest) {
  ControllerScene s;
  s.controller->SetAnimation(AnimState::Attack, false, false, 0, nullptr, 0.5f);
  EXPECT_TRUE(s.controller->HasDelayRoutine());
  s.world.RunFrames(3, kDt);
  EXPECT_EQ(s.controller->m_eAnimState(), AnimState::None);
  s.world.RunFrames(2, kDt);
  EXPECT_EQ(s.controller->m_eAnimState(), AnimState::Attack);
  EXPECT_TRUE(s.Current("Attack"));
  EXPECT_FALSE(s.controller->HasDelayRoutine());

  s.controller->SetAnimation(AnimState::Death, false, false, 0, nullptr, 0.5f);
  // A new request drops the one still waiting. Eight frames are 1 s, twice the delay, so Death
  // would have shown by then.
  s.controller->SetAnimation(AnimState::Move, false, false, 0);
  s.world.RunFrames(8, kDt);
  EXPECT_EQ(s.controller->m_eAnimState(), AnimState::Move);
  EXPECT_TRUE(s.Current("Move"));
}

TEST(AnimController, InactiveObjectIgnoresRequestsButTakesTheRootMotionFlag) {
  ControllerScene s;
  s.root->SetActive(false);
  // The last argument is the root motion flag, the one part that takes effect on an inactive
  // object; the state is not kept for later either.
  s.controller->SetAnimation(AnimState::Move, false, false, 0.1f, nullptr, 0, false, true);
  EXPECT_TRUE(s.player->ApplyRootMotion());
  EXPECT_EQ(s.controller->NextState(), AnimState::None);
}

enum class Pose { None, Idle, Swing, Unnamed };
const std::map<Pose, std::string> kPoseNames = {
    {Pose::None, "None"}, {Pose::Idle, "Idle"}, {Pose::Swing, "Attack"}};

struct EndCase {
  bool loops;
  int frames;
  int calls;
  Pose current;
};

class AnimControllerTEnd : public testing::TestWithParam<EndCase> {};

TEST_P(AnimControllerTEnd, CallsBackAtEveryEndOfTheState) {
  const EndCase& c = GetParam();
  Scene s(c.loops);
  Generic::AnimController<Pose> anim(s.player, Pose::None, kPoseNames, 0);
  int calls = 0;
  anim.SetAnimation(Pose::Swing, [&] { ++calls; });
  for (int i = 0; i < c.frames; ++i) {
    // Update comes before the world moves on, so the extra Update after the loop is the one that
    // sees the time of all the frames. After 8 frames that is 1.0 s and one call; a looping state
    // at 24 frames has ended three times, while one that does not loop falls back to None and
    // calls only once even after 40.
    anim.Update();
    s.world.RunFrame(kDt);
  }
  anim.Update();
  EXPECT_EQ(calls, c.calls);
  EXPECT_EQ(anim.CurrentState(), c.current);
}

// One second per play; frame n's Update sees (n - 1) / 8 s.
INSTANTIATE_TEST_SUITE_P(Cases, AnimControllerTEnd,
                         testing::Values(EndCase{true, 7, 0, Pose::Swing},
                                         EndCase{true, 8, 1, Pose::Swing},
                                         EndCase{true, 24, 3, Pose::Swing},
                                         EndCase{false, 8, 1, Pose::None},
                                         EndCase{false, 40, 1, Pose::None}));

TEST(AnimControllerT, WaitsForTheNewStateAndItsFixedTime) {
  Scene s;
  Generic::AnimController<Pose> anim(s.player, Pose::None, kPoseNames, 0);
  anim.SetAnimation(Pose::Swing, nullptr, false, 0.25f);
  EXPECT_TRUE(anim.IsFixedTransitionDurationWaiting());
  std::vector<bool> waiting;
  // Here Update follows the frame, so entry i shows the state after i + 1 frames. The first false
  // is entry 3, after 4 frames or 0.5 s: 0.25 s of fading and 0.25 s of waiting.
  for (int i = 0; i < 6; ++i) {
    s.world.RunFrame(kDt);
    anim.Update();
    waiting.push_back(anim.IsFixedTransitionDurationWaiting());
  }
  // In Attack after two frames of fading; 0.25 s counted from there in two frames.
  EXPECT_EQ(waiting, (std::vector<bool>{true, true, true, false, false, false}));
  EXPECT_EQ(anim.CurrentState(), Pose::Swing);
  EXPECT_EQ(anim.GetCurrentAnimationState(), Pose::Swing);
}

TEST(AnimControllerT, RequestsWithoutANameOrRepeatedAreIgnored) {
  Scene s;
  Generic::AnimController<Pose> anim(s.player, Pose::None, kPoseNames, 0, true);
  EXPECT_TRUE(s.player->KeepStateOnDisable());
  EXPECT_EQ(anim.GetCurrentAnimationState(), Pose::Idle);
  anim.SetAnimation(Pose::Unnamed);
  EXPECT_FALSE(anim.IsFixedTransitionDurationWaiting());
  anim.SetAnimation(Pose::Swing, nullptr, false, 0, false, false, 2);
  EXPECT_FLOAT_EQ(s.player->Speed(), 2);
  s.world.RunFrame(kDt);
  anim.Update();
  anim.Update();
  ASSERT_EQ(anim.CurrentState(), Pose::Swing);
  // The repeat is dropped as a whole, speed included, so the player stays at 2 instead of 3.
  anim.SetAnimation(Pose::Swing, nullptr, false, 0, false, false, 3);
  EXPECT_FLOAT_EQ(s.player->Speed(), 2);
}

struct SimpleCase {
  unsigned defaultIndex;
  bool playOnAwake;
  int playing;  // clip index that plays, -1 for none
};

class SimpleAnimStart : public testing::TestWithParam<SimpleCase> {};

TEST_P(SimpleAnimStart, PlaysItsDefaultClipWhenAuthoredTo) {
  const SimpleCase& c = GetParam();
  engine::World world;
  engine::SceneObject* o = world.CreateObject("anim");
  o->AddComponent<engine::AnimationPlayer>();
  auto* anim = o->AddComponent<SimpleAnim>();
  anim->_clipList = {Clip(0), Clip(10), Clip(20)};
  anim->_defaultClipIndex = c.defaultIndex;
  anim->_playOnAwake = c.playOnAwake;
  world.RunFrame(kDt);
  EXPECT_EQ(anim->Graph().IsPlaying(), c.playing >= 0);
  if (c.playing < 0) return;
  EXPECT_EQ(anim->ClipIndex(), c.playing);
  EXPECT_EQ(anim->CurrentClip(), anim->_clipList[static_cast<size_t>(c.playing)].get());
  // The first frame shows the clip at time 0, so scale x equals its start value, 10 times the
  // index. Default index 3 is past the three clips and falls back to 0.
  EXPECT_FLOAT_EQ(o->GetTransform().LocalScale().x, 10.0f * static_cast<float>(c.playing));
}

INSTANTIATE_TEST_SUITE_P(Cases, SimpleAnimStart,
                         testing::Values(SimpleCase{1, true, 1}, SimpleCase{2, true, 2},
                                         SimpleCase{3, true, 0}, SimpleCase{1, false, -1}));

TEST(SimpleAnim, PlayOutOfRangeRestartsTheCurrentClipAndSpeedIsItsOwn) {
  engine::World world;
  engine::SceneObject* o = world.CreateObject("anim");
  o->AddComponent<engine::AnimationPlayer>();
  auto* anim = o->AddComponent<SimpleAnim>();
  anim->_clipList = {Clip(0), Clip(10), Clip(20)};
  anim->_defaultClipIndex = 1;
  anim->_playOnAwake = true;
  world.RunFrames(3, kDt);
  const engine::AnimationGraph& g = anim->Graph();
  EXPECT_FLOAT_EQ(g.Time(g.Input(anim->Mixer(), 1)), 3 * kDt);
  // Neither 7 nor -1 is a valid index for three clips; the selection stays at 1, and after 7 its
  // time is back at 0.
  anim->Play(7);
  EXPECT_EQ(anim->ClipIndex(), 1);
  EXPECT_FLOAT_EQ(g.Time(g.Input(anim->Mixer(), 1)), 0);
  anim->Play(-1);
  EXPECT_EQ(anim->ClipIndex(), 1);
  anim->SetSpeed(2);
  world.RunFrames(2, kDt);
  EXPECT_FLOAT_EQ(g.Time(g.Input(anim->Mixer(), 1)), 4 * kDt);
  EXPECT_FLOAT_EQ(g.InputWeight(anim->Mixer(), 0), 0);
  anim->Play(2);  // a new selection plays at speed 1 from its start
  world.RunFrame(kDt);
  EXPECT_FLOAT_EQ(o->GetTransform().LocalScale().x, 20);
  EXPECT_FLOAT_EQ(g.Speed(g.Input(anim->Mixer(), 2)), 1);
  // Only one frame of clip 2 had played, and a stopped clip does not move on, so eight more frames
  // do not finish it. Played anew, nine frames make 1.125 s, past its length of 1 s.
  anim->Stop();
  world.RunFrames(8, kDt);
  EXPECT_FALSE(anim->IsFinished());
  anim->Play(2);
  world.RunFrames(9, kDt);
  EXPECT_TRUE(anim->IsFinished());
}

TEST(SimpleAnim, WithoutAnAnimationPlayerItSaysSoAndShowsNothing) {
  engine::World world;
  engine::SceneObject* o = world.CreateObject("bare");
  auto* anim = o->AddComponent<SimpleAnim>();
  anim->_clipList = {Clip(5)};
  anim->_playOnAwake = true;
  // The warning comes while the frames run, after the capture has begun; scale x keeps 1, where
  // the clip would have written 5.
  engine::LogCapture logs;
  world.RunFrames(2, kDt);
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "SimpleAnim on bare: no animation player"));
  EXPECT_FLOAT_EQ(o->GetTransform().LocalScale().x, 1);
}

TEST(EaseCurveExtension, EndTimeIsTheLastKeysTime) {
  EXPECT_FLOAT_EQ(EaseCurveExtension::EndTime(EaseCurve({{0, 0}, {0.4f, 1}, {1.5f, 0}})), 1.5f);
  EXPECT_FLOAT_EQ(EaseCurveExtension::EndTime(EaseCurve()), 0);
}

struct IsEndCase {
  bool active;
  int frames;
  bool end;
};

class AnimationPlayerIsEnd : public testing::TestWithParam<IsEndCase> {};

TEST_P(AnimationPlayerIsEnd, IsTrueWhenInactiveOrPlayedThrough) {
  const IsEndCase& c = GetParam();
  Scene s;
  s.player->Play("Attack");
  s.world.RunFrames(c.frames, kDt);
  // The object is switched off only after its frames have run. An inactive player counts as ended
  // even with nothing played, and an active one from exactly 1.0 s, its eighth frame.
  s.root->SetActive(c.active);
  EXPECT_EQ(AnimationPlayerExtension::IsEnd(*s.player), c.end);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimationPlayerIsEnd,
                         testing::Values(IsEndCase{true, 4, false}, IsEndCase{true, 8, true},
                                         IsEndCase{false, 0, true}));

}  // namespace
