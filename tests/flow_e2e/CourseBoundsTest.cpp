// A top thrown across the course by a fight, far higher than the side walls, stays on it: a top
// that leaves the course never comes back, and with both gone a race could never end.
#include <gtest/gtest.h>

#include <cmath>

#include "content/Content.h"
#include "content/Runtime.h"
#include "content/TemplateNames.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

TEST(CourseBoundsTest, AHardThrowSidewaysStaysOnTheFloor) {
  engine::log::SetConsoleEnabled(false);
  engine::World world;
  content::RegisterAll(world);
  content::InstallServices(world);
  ASSERT_NE(engine::Templates::Instantiate(std::string(content::kSectionTemplate)), nullptr);
  // Up and sideways at once, as the strongest fights throw a top.
  for (float side : {-1.0f, 1.0f}) {
    engine::SceneObject* ball = world.CreateObject("Top");
    ball->GetTransform().SetPosition({side * 3, 0.6f, 15});
    ball->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    auto* body = ball->AddComponent<engine::Rigidbody>();
    body->SetCollisionDetection(engine::CollisionDetectionMode::Continuous);
    world.RunFrame(1.0f / 60.0f);
    body->SetVelocity({side * 18, 18, 0});
    world.RunFrames(60 * 5);
    const engine::Vec3 p = ball->GetTransform().Position();
    EXPECT_LT(std::abs(p.x), 6.0f) << side;
    EXPECT_GT(p.y, -0.5f) << side;
  }
}

}  // namespace
