// Drawing between physics states: at 50 steps a second on a 60 Hz screen every frame shows
// movement, the object's real pose stays the simulation's, teleports are not smeared, and the
// meshes and a following camera use the drawn pose.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/CameraRig.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/InterpolatedBody.h"
#include "engine/render/MeshRenderer.h"

namespace {
using namespace engine;

// Stands in for the physics step: moves its object along +x in every fixed step, after the
// body has taken its note (it is added later).
class StepMover : public Behaviour {
 public:
  float speed = 10.0f;  // units per second
  void FixedUpdate() override {
    Transform& t = GetTransform();
    t.SetPosition(t.Position() + Vec3(speed * GetWorld().GetTime().FixedDeltaTime(), 0, 0));
  }
};

struct InterpolatedBodyTest : ::testing::Test {
  void SetUp() override {
    object = world.CreateObject("Top");
    body = object->AddComponent<InterpolatedBody>();
    mover = object->AddComponent<StepMover>();
    SceneObject* model = world.CreateObject("Model", &object->GetTransform());
    model->GetTransform().SetLocalPosition({0, 1, 0});
    mesh = model->AddComponent<MeshRenderer>();
    body->AttachRenderers();
  }
  void Frame() { world.RunFrame(1.0f / 60.0f); }

  World world;
  SceneObject* object = nullptr;
  InterpolatedBody* body = nullptr;
  StepMover* mover = nullptr;
  MeshRenderer* mesh = nullptr;
};

TEST_F(InterpolatedBodyTest, EveryFrameMovesAndTheRealPoseStaysTheSimulations) {
  Frame();
  float lastDrawn = body->DrawnPosition().x;
  float lastReal = object->GetTransform().Position().x;
  int stillReal = 0;
  for (int frame = 0; frame < 30; ++frame) {
    Frame();
    const float real = object->GetTransform().Position().x;
    const float drawn = body->DrawnPosition().x;
    if (real == lastReal) ++stillReal;
    EXPECT_GT(drawn, lastDrawn) << "frame " << frame;
    // At most one step behind the simulation, never ahead of it.
    EXPECT_LE(drawn, real + 1e-5f);
    EXPECT_GE(drawn, real - 0.2f - 1e-5f);
    // The meshes are drawn where the body is drawn.
    const Vec3 meshAt(mesh->ModelMatrix()[3]);
    EXPECT_NEAR(meshAt.x, drawn, 1e-4f);
    EXPECT_NEAR(meshAt.y, 1.0f, 1e-4f);
    lastDrawn = drawn;
    lastReal = real;
  }
  // Without the blend every sixth frame shows no movement.
  EXPECT_EQ(stillReal, 5);
  // 31 frames of 1/60 s hold 25 steps of 0.02 s: the mover's own count, untouched.
  EXPECT_NEAR(object->GetTransform().Position().x, 25 * 0.2f, 1e-4f);
}

TEST_F(InterpolatedBodyTest, ATeleportIsDrawnAtOnce) {
  for (int i = 0; i < 5; ++i) Frame();
  mover->speed = 0;
  Frame();
  object->GetTransform().SetPosition({40, 0, 0});
  mover->speed = 1000;  // 20 units in one step: more than a body moves
  Frame();
  Frame();
  EXPECT_EQ(body->DrawnPosition(), object->GetTransform().Position());
}

TEST_F(InterpolatedBodyTest, AFollowingCameraLooksAtTheDrawnPose) {
  auto* cameraObject = world.CreateObject("Main Camera");
  cameraObject->AddComponent<Camera>();
  auto* rig = cameraObject->AddComponent<CameraRig>();
  auto* vcam = world.CreateObject("Back")->AddComponent<VirtualCamera>();
  vcam->followOffset = {0, 5, -8};
  vcam->positionDamping = 0;
  vcam->SetFollow(&object->GetTransform());
  for (int i = 0; i < 10; ++i) {
    Frame();
    EXPECT_NEAR(rig->GetTransform().Position().x, body->DrawnPosition().x, 1e-4f) << i;
  }
  EXPECT_NE(body->DrawnPosition().x, object->GetTransform().Position().x);
}

TEST(InterpolatedBodyBlend, BlendsWithinAStepAndSnapsBeyond) {
  EXPECT_EQ(InterpolatedBody::Blend(Vec3(0), Vec3(1, 0, 0), 0.25f, 2), Vec3(0.25f, 0, 0));
  EXPECT_EQ(InterpolatedBody::Blend(Vec3(0), Vec3(1, 0, 0), 3.0f, 2), Vec3(1, 0, 0));
  EXPECT_EQ(InterpolatedBody::Blend(Vec3(0), Vec3(5, 0, 0), 0.25f, 2), Vec3(5, 0, 0));
}

TEST_F(InterpolatedBodyTest, AHoldDrawsOneFrameWhileTheSimulationRunsOn) {
  for (int i = 0; i < 5; ++i) Frame();
  InterpolatedBody::HoldDrawnPoses(world, 3);
  Frame();
  const Vec3 held = body->DrawnPosition();
  const float realAtHold = object->GetTransform().Position().x;
  for (int i = 0; i < 2; ++i) {
    // A second hit during the hold lengthens it but keeps the picture.
    if (i == 1) InterpolatedBody::HoldDrawnPoses(world, 1);
    Frame();
    EXPECT_TRUE(InterpolatedBody::DrawnPosesHeld(world));
    EXPECT_EQ(body->DrawnPosition(), held) << "held frame " << i;
    EXPECT_NEAR(Vec3(mesh->ModelMatrix()[3]).x, held.x, 1e-4f);
  }
  EXPECT_GT(object->GetTransform().Position().x, realAtHold);
  Frame();
  EXPECT_FALSE(InterpolatedBody::DrawnPosesHeld(world));
  // Back on the simulation at once: at most one step behind it.
  const float real = object->GetTransform().Position().x;
  EXPECT_GT(body->DrawnPosition().x, held.x);
  EXPECT_GE(body->DrawnPosition().x, real - 0.2f - 1e-5f);
  // 9 frames of 1/60 s hold 7 steps of 0.02 s: the mover's own count, untouched by the hold.
  EXPECT_NEAR(real, 7 * 0.2f, 1e-4f);
}

}  // namespace
