/*
 * Runs particle emitters frame by frame and checks how many particles live, when an effect counts
 * as stopped and how often its object is told. Make builds an object holding an emitter and a
 * StopProbe, and the tests advance the world and read both. Emission and life are separate: an
 * emitter that no longer emits is still playing until its last particle dies. Make overwrites obj
 * and probe, so after a second call they refer to the newest object only.
 */
#include "engine/render/ParticleEmitter.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace {

using engine::ParticleEmitter;
using engine::ParticleSettings;

// Counts stop notifications; it has to sit on the emitter's own object, where Make puts it.
struct StopProbe : engine::Behaviour {
  int stopped = 0;
  void OnParticleSystemStopped() override { ++stopped; }
};

// Settings for one burst at time 0 and no steady rate. Equal lifetime limits make all particles
// die together, so the stopping frame can be worked out. The cap of 50 leaves room for the small
// counts used here.
ParticleSettings Burst(int count, float life, float duration = 0.5f) {
  ParticleSettings s;
  s.duration = duration;
  s.rateOverTime = 0;
  s.bursts = {{0, count}};
  s.lifetimeMin = s.lifetimeMax = life;
  s.maxParticles = 50;
  return s;
}

class ParticleEmitterTest : public ::testing::Test {
 protected:
  ParticleEmitter* Make(ParticleSettings s, bool callback = true) {
    // The scope stays open until the return, so the stop action and the probe are in place before
    // it closes.
    engine::BuildScope scope(world);
    obj = world.CreateObject("Fx");
    auto* e = obj->AddComponent<ParticleEmitter>(std::move(s));
    if (callback) e->SetStopAction(engine::ParticleStopAction::Callback);
    probe = obj->AddComponent<StopProbe>();
    return e;
  }
  // Frames until the emitter reads as stopped (or the limit).
  int FramesUntilStopped(ParticleEmitter* e, int limit = 1000) {
    // Counts from 1 and looks only after a frame has run, so the result is the number of frames
    // run by this call.
    for (int i = 1; i <= limit; ++i) {
      world.RunFrame(1.0f / 60);
      if (e->IsStopped()) return i;
    }
    // A negative result fails the callers' checks, so a never-ending effect does not pass as a
    // slow one.
    return -1;
  }
  engine::World world;
  engine::SceneObject* obj = nullptr;
  StopProbe* probe = nullptr;
};

TEST_F(ParticleEmitterTest, NonLoopingRunsDurationPlusLifetimeThenNotifiesOnce) {
  auto* e = Make(Burst(10, 0.5f, 0.5f));
  EXPECT_TRUE(e->IsPlaying());  // play on awake
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(e->ParticleCount(), 10);
  // One frame has already run, hence the + 1 in the check below.
  const int frames = FramesUntilStopped(e);
  // The burst dies at 0.5 s, emission ends at 0.5 s: stopped about 30 frames after start.
  EXPECT_NEAR(frames + 1, 30, 2);
  EXPECT_EQ(probe->stopped, 1);
  world.RunFrames(30);
  EXPECT_EQ(probe->stopped, 1);
}

TEST_F(ParticleEmitterTest, StopLetsParticlesFadeThenNotifies) {
  auto s = Burst(5, 1.0f);
  // Looping, so emission does not end by itself and only Stop can bring the effect to its end.
  s.looping = true;
  auto* e = Make(s);
  world.RunFrames(6);  // 0.1 s
  e->Stop();
  EXPECT_FALSE(e->IsEmitting());
  EXPECT_TRUE(e->IsPlaying());
  EXPECT_EQ(probe->stopped, 0);
  // The live ones still have about 0.9 s to go.
  const int frames = FramesUntilStopped(e);
  // 0.9 s at 60 frames a second is 54 frames.
  EXPECT_NEAR(frames, 54, 2);
  EXPECT_EQ(probe->stopped, 1);
}

TEST_F(ParticleEmitterTest, StopAndClearStopsOnNextFrameAndRestartsCleanly) {
  auto s = Burst(5, 1.0f);
  s.looping = true;
  auto* e = Make(s);
  world.RunFrames(3);
  // The second argument removes the live particles at once; the stopped state and the notification
  // are checked after one more frame.
  e->Stop(true, true);
  EXPECT_EQ(e->ParticleCount(), 0);
  world.RunFrame(1.0f / 60);
  EXPECT_TRUE(e->IsStopped());
  EXPECT_EQ(probe->stopped, 1);
  e->Play();
  EXPECT_FLOAT_EQ(e->Time(), 0);
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(e->ParticleCount(), 5);
}

TEST_F(ParticleEmitterTest, StopClearPlayInOneFrameGivesNoNotification) {
  auto* e = Make(Burst(5, 1.0f));
  world.RunFrames(10);
  e->Stop();
  e->Clear();
  e->Play();
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(probe->stopped, 0);
  // Five, not ten: the old burst was cleared and a new one was born after the restart.
  EXPECT_EQ(e->ParticleCount(), 5);
}

TEST_F(ParticleEmitterTest, PlayWhileEmittingKeepsRunning) {
  auto s = Burst(5, 1.0f, 1.0f);
  auto* e = Make(s);
  // 30 frames are 0.5 s, halfway through the 1 s duration, so Play meets an emitter that is still
  // emitting and must not rewind it.
  world.RunFrames(30);
  const float t = e->Time();
  e->Play();
  EXPECT_FLOAT_EQ(e->Time(), t);
}

TEST_F(ParticleEmitterTest, WithoutCallbackSetNothingIsNotified) {
  auto* e = Make(Burst(1, 0.1f, 0.1f), false);
  // Shows that the effect did stop, so the zero below is not just an effect still running.
  EXPECT_GT(FramesUntilStopped(e), 0);
  EXPECT_EQ(probe->stopped, 0);
}

TEST_F(ParticleEmitterTest, ReactivationPlaysFromTheStartAndDeactivationIsSilent) {
  auto s = Burst(4, 1.0f);
  auto* e = Make(s);
  world.RunFrames(20);
  obj->SetActive(false);
  // No frame has run since the deactivation: the stop and the clearing take effect inside
  // SetActive.
  EXPECT_TRUE(e->IsStopped());
  EXPECT_EQ(e->ParticleCount(), 0);
  world.RunFrames(5);
  EXPECT_EQ(probe->stopped, 0);
  obj->SetActive(true);
  EXPECT_TRUE(e->IsPlaying());
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(e->ParticleCount(), 4);
}

TEST_F(ParticleEmitterTest, PlayAndStopReachChildEmitters) {
  auto* parent = Make(Burst(1, 5.0f, 5.0f));
  engine::SceneObject* child;
  ParticleEmitter* childEmitter;
  {
    engine::BuildScope scope(world);
    child = world.CreateObject("Child", &obj->GetTransform());
    auto cs = Burst(1, 5.0f, 5.0f);
    // Keeps the child idle, so only the parent's Play can have started it.
    cs.playOnAwake = false;
    childEmitter = child->AddComponent<ParticleEmitter>(cs);
  }
  EXPECT_FALSE(childEmitter->IsPlaying());
  parent->Play();  // parent already emitting; child starts
  EXPECT_TRUE(childEmitter->IsEmitting());
  parent->Stop(true, true);
  EXPECT_FALSE(childEmitter->IsEmitting());
  // With false the call stays on this emitter and leaves the child stopped.
  parent->Play(false);
  EXPECT_TRUE(parent->IsEmitting());
  EXPECT_FALSE(childEmitter->IsEmitting());
}

TEST_F(ParticleEmitterTest, RateAndMaxParticles) {
  struct Case {
    float rate;
    int max;
    float seconds;
    int expected;
  };
  // 60 a second for 0.5 s gives 30; the second case is held to its cap of 10.
  const Case cases[] = {{60, 100, 0.5f, 30}, {60, 10, 0.5f, 10}, {0, 10, 0.5f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    ParticleSettings s;
    s.looping = true;
    s.rateOverTime = c.rate;
    s.maxParticles = c.max;
    // Far longer than the run, so no particle dies and the count equals the number emitted.
    s.lifetimeMin = s.lifetimeMax = 10;
    auto* e = Make(s);
    world.RunSeconds(c.seconds);
    EXPECT_NEAR(e->ParticleCount(), c.expected, 1);
  }
}

// Dust: by the distance travelled, none standing still, none for a jump (a respawn).
TEST_F(ParticleEmitterTest, RateOverDistanceEmitsByHowFarTheObjectMoves) {
  ParticleSettings s;
  s.looping = true;
  s.rateOverTime = 0;
  s.rateOverDistance = 2;
  s.lifetimeMin = s.lifetimeMax = 100;
  auto* e = Make(s);
  world.RunSeconds(0.5f);
  EXPECT_EQ(e->ParticleCount(), 0);
  for (int i = 0; i < 30; ++i) {  // 3 units in small steps
    obj->GetTransform().Translate(engine::Vec3(0, 0, 0.1f));
    world.RunFrame(1.0f / 60);
  }
  EXPECT_NEAR(e->ParticleCount(), 6, 1);
  // At 2 per unit a 50 unit move would add 100 particles; the count must stay near 6.
  obj->GetTransform().Translate(engine::Vec3(50, 0, 0));
  world.RunFrame(1.0f / 60);
  EXPECT_NEAR(e->ParticleCount(), 6, 1);
}

TEST_F(ParticleEmitterTest, LoopingBurstRepeatsEachCycle) {
  auto s = Burst(3, 10.0f, 0.25f);
  s.looping = true;
  auto* e = Make(s);
  world.RunSeconds(0.6f);  // cycles at 0, 0.25, 0.5
  EXPECT_EQ(e->ParticleCount(), 9);
}

TEST_F(ParticleEmitterTest, GravitySizeAndColourOverLife) {
  auto s = Burst(1, 1.0f, 0.1f);
  s.shape = engine::ParticleShape::Point;
  // No speed of its own, and a point to start from, so only gravity moves the particle.
  s.speedMin = s.speedMax = 0;
  s.gravityModifier = 1;
  s.sizeMin = s.sizeMax = 2;
  s.sizeOverLifeStart = 1;
  s.sizeOverLifeEnd = 0;
  s.colorOverLifeEnd = {1, 1, 1, 0};
  auto* e = Make(s);
  world.RunFrame(1.0f / 60);  // born this frame
  world.RunSeconds(0.5f);
  ASSERT_EQ(e->ParticleCount(), 1);
  EXPECT_LT(e->Positions()[0].y, -0.5f);
  // About half of its 1 s life has passed: size 2 * 0.5 = 1, and alpha halfway from 1 to 0.
  EXPECT_NEAR(e->Sizes()[0], 1.0f, 0.1f);
  EXPECT_NEAR(e->Colors()[0].a, 0.5f, 0.05f);
}

TEST_F(ParticleEmitterTest, StartColourAppliesToNewParticles) {
  auto s = Burst(2, 1.0f);
  // Held back so that the colour is set before the first particle is born.
  s.playOnAwake = false;
  auto* e = Make(s);
  e->SetStartColor({1, 0, 0, 1});
  e->Play();
  world.RunFrame(1.0f / 60);
  ASSERT_EQ(e->ParticleCount(), 2);
  EXPECT_EQ(e->Colors()[1], (engine::ColorF{1, 0, 0, 1}));
}

TEST_F(ParticleEmitterTest, ScaledTimeZeroFreezesTheEffect) {
  auto* e = Make(Burst(2, 0.2f, 0.2f));
  world.GetTime().SetTimeScale(0);
  // 120 frames would be 2 s at normal speed, ten times the 0.2 s the effect needs to finish.
  world.RunFrames(120);
  EXPECT_TRUE(e->IsPlaying());
  world.GetTime().SetTimeScale(1);
  EXPECT_GT(FramesUntilStopped(e), 0);
}

}  // namespace
