/*
 * Checks how a CameraRig chooses and moves between virtual cameras. Each test places cameras
 * around a shared target, runs world frames and reads the result from the rig's transform, its
 * live camera and a count of cut events. Nothing changes until a frame runs, so every change of
 * target, priority or blend is followed by one before it is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/camera/CameraRig.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace {
using namespace engine;

struct RigFixture : ::testing::Test {
  World world;
  CameraRig* rig = nullptr;
  Transform* target = nullptr;
  int cuts = 0;

  void SetUp() override {
    auto* camObj = world.CreateObject("Main Camera");
    camObj->AddComponent<Camera>();
    rig = camObj->AddComponent<CameraRig>();
    // Subscribed before any frame runs, so the cut to the first live camera is counted too.
    rig->CameraCut.Add([this](CameraRig&) { ++cuts; });
    target = &world.CreateObject("Top")->GetTransform();
  }
  // With no look-at offset the camera aims exactly at the target. The higher priority goes live,
  // so a camera made with 20 takes over from one with the default 10.
  VirtualCamera* MakeVcam(const char* name, Vec3 offset, int priority = 10) {
    auto* v = world.CreateObject(name)->AddComponent<VirtualCamera>();
    v->followOffset = offset;
    v->lookAtOffset = Vec3(0);
    v->priority = priority;
    v->SetFollow(target);
    v->SetLookAt(target);
    return v;
  }
};

TEST_F(RigFixture, FirstLiveCameraIsACutAndLaterSwitchesBlend) {
  auto* side = MakeVcam("Side", {8, 2, 0});
  world.RunFrame(1 / 60.f);
  EXPECT_EQ(rig->LiveCamera(), side);
  EXPECT_EQ(cuts, 1);
  EXPECT_NEAR(rig->GetTransform().Position().x, 8, 1e-4);
  // The camera looks at its target: the target projects to the screen centre.
  const Vec3 s = rig->GetComponent<Camera>()->WorldToScreenPoint(target->Position());
  EXPECT_NEAR(s.x, 270, 0.5);
  // Because the target lies on the view axis, its depth equals the whole distance, sqrt(64 + 4),
  // about 8.25.
  EXPECT_NEAR(s.z, glm::length(Vec3(8, 2, 0)), 1e-3);

  rig->SetDefaultBlend({CameraBlendStyle::Linear, 0.5f});
  MakeVcam("Back", {0, 2, -8}, 20);
  world.RunFrame(1 / 60.f);
  EXPECT_EQ(cuts, 1);
  EXPECT_TRUE(rig->IsBlending());
  // Longer than the 0.5 s blend, so it must have finished.
  world.RunSeconds(0.6f);
  EXPECT_FALSE(rig->IsBlending());
  EXPECT_NEAR(rig->GetTransform().Position().z, -8, 1e-3);
}

TEST_F(RigFixture, CutStyleSwitchesAtOnceAndRaisesTheCutEvent) {
  MakeVcam("Side", {8, 2, 0});
  world.RunFrame(1 / 60.f);
  // The 1 s duration must be ignored for a cut; if it were used, the camera would still be on its
  // way after one frame.
  rig->SetDefaultBlend({CameraBlendStyle::Cut, 1.0f});
  auto* back = MakeVcam("Back", {0, 2, -8}, 20);
  world.RunFrame(1 / 60.f);
  EXPECT_EQ(rig->LiveCamera(), back);
  EXPECT_EQ(cuts, 2);
  EXPECT_NEAR(rig->GetTransform().Position().z, -8, 1e-4);
}

TEST_F(RigFixture, FollowIsDampedButANewTargetSnaps) {
  auto* side = MakeVcam("Side", {8, 2, 0});
  world.RunFrame(1 / 60.f);
  target->SetPosition({0, 0, 10});
  world.RunFrame(1 / 60.f);
  const float z = rig->GetTransform().Position().z;
  // The camera's offset has no z part, so it would stand at 10 without damping and at 0 if it did
  // not follow.
  EXPECT_GT(z, 0);
  EXPECT_LT(z, 10);
  auto& other = world.CreateObject("Other")->GetTransform();
  other.SetPosition({0, 0, 50});
  side->SetFollow(&other);
  world.RunFrame(1 / 60.f);
  EXPECT_NEAR(rig->GetTransform().Position().z, 50, 1e-3);
}

TEST_F(RigFixture, AShakeTremblesAcrossTheViewAndFadesWithGameTime) {
  MakeVcam("Back", {0, 2, -8});
  world.RunFrame(1 / 60.f);
  const Vec3 rest = rig->GetTransform().Position();
  const Quat look = rig->GetTransform().Rotation();
  // Draws from a copy, so looking at the next number does not advance the world's own stream.
  const uint64_t randomBefore = RandomStream(world.GetRandom()).Next();

  rig->Shake(0.2f, 0.3f);
  // A weaker shake does not cut a stronger one short.
  rig->Shake(0.05f, 1.0f);
  float widest = 0;
  // Twelve frames are 0.2 s, which stays within the 0.3 s shake.
  for (int i = 0; i < 12; ++i) {
    world.RunFrame(1 / 60.f);
    const Vec3 off = rig->GetTransform().Position() - rest;
    // Across the view only: the framing's distance and aim stay.
    EXPECT_NEAR(glm::dot(off, look * Vec3(0, 0, 1)), 0.0f, 1e-4f);
    EXPECT_LE(glm::length(off), 0.2f + 1e-4f);
    EXPECT_EQ(rig->GetTransform().Rotation(), look);
    widest = std::max(widest, glm::length(off));
  }
  // More than the weaker shake could reach, so the stronger one is still in force.
  EXPECT_GT(widest, 0.05f);

  // Paused, it stands where it is.
  world.GetTime().SetTimeScale(0);
  const Vec3 paused = rig->GetTransform().Position();
  world.RunFrame(1 / 60.f);
  EXPECT_EQ(rig->GetTransform().Position(), paused);
  world.GetTime().SetTimeScale(1);

  // Brings the total to about 0.5 s, past the strong shake's 0.3 s. The weaker one would have run
  // for 1 s, so an offset of zero also shows that it was dropped and did not wait its turn.
  world.RunSeconds(0.3f);
  EXPECT_EQ(rig->ShakeOffset(), Vec2(0.0f));
  EXPECT_NEAR(glm::distance(rig->GetTransform().Position(), rest), 0.0f, 1e-5f);
  // No number drawn from the race's random stream.
  EXPECT_EQ(RandomStream(world.GetRandom()).Next(), randomBefore);
}

}  // namespace
