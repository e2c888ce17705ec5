#include <gtest/gtest.h>

#include "PhysicsTestContext.h"

namespace physics_test {
namespace {

TEST(PhysicsBody, OneStepAdvancesExactlyTheFixedTime) {
  PhysicsContext ctx;
  SceneObject* ball = ctx.Sphere("Ball", Vec3(0, 0, 0), 0.5f, {.body = true, .gravity = false});
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->SetVelocity(Vec3(1, 0, 0));
  ctx.Steps(1);
  EXPECT_NEAR(ball->GetTransform().Position().x, 0.02f, 1e-6f);
  ctx.Steps(49);
  EXPECT_NEAR(ball->GetTransform().Position().x, 1.0f, 1e-4f);
}

TEST(PhysicsBody, FallsWithAuthoredGravityAndRestsOnTheFloor) {
  PhysicsContext ctx;
  ctx.Floor();
  SceneObject* ball = ctx.Sphere("Ball", Vec3(0, 3, 0), 0.5f, {.body = true});
  auto* rb = ball->GetComponent<Rigidbody>();
  ctx.Steps(1);
  EXPECT_NEAR(rb->Velocity().y, -9.81f * 0.02f, 1e-4f);
  ctx.Simulate(3);
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(glm::length(rb->Velocity()), 0.0f, 0.05f);

  ctx.physics->SetGravity(Vec3(0, 0, 0));
  rb->SetVelocity(Vec3(0, 1, 0));
  ctx.Simulate(1);
  EXPECT_NEAR(ball->GetTransform().Position().y, 1.5f, 0.05f);
}

struct SleepCase {
  float sleepTime;
  float simulated;
  bool asleep;
};

TEST(PhysicsBody, RestingBodySleepsAfterTheAuthoredTime) {
  const SleepCase cases[] = {
      {0.2f, 0.8f, true},   // tuned: a dropped body reads as sleeping within a fraction of a second
      {2.0f, 0.8f, false},  // the library's own default would keep it awake far longer
  };
  for (const SleepCase& c : cases) {
    PhysicsContext ctx;
    ctx.physics->SetSleepTime(c.sleepTime);
    ctx.Floor();
    SceneObject* box = ctx.Box("Box", Vec3(0, 0.6f, 0), Vec3(1), {.body = true});
    auto* rb = box->GetComponent<Rigidbody>();
    rb->SetSleepThresholds(0.2f, 0.2f);
    EXPECT_FALSE(rb->IsSleeping());
    ctx.Simulate(c.simulated);
    EXPECT_EQ(rb->IsSleeping(), c.asleep) << "sleep time " << c.sleepTime;
    if (c.asleep) {
      // Any push wakes it again.
      rb->AddForce(Vec3(0, 0, 1), ForceMode::VelocityChange);
      EXPECT_FALSE(rb->IsSleeping());
      ctx.Steps(1);
      EXPECT_GT(box->GetTransform().Position().z, 0.0f);
    }
  }
}

struct ForceCase {
  const char* name;
  float mass;
  ForceMode mode;
  uint32_t constraints;
  Vec3 push;
  Vec3 expected;  // velocity change, read back at once
};

TEST(PhysicsBody, ImpulseDividesByMassAndVelocityChangeIgnoresIt) {
  const ForceCase cases[] = {
      {"impulse", 2, ForceMode::Impulse, kConstraintsNone, Vec3(4, 0, 6), Vec3(2, 0, 3)},
      {"impulse light", 0.5f, ForceMode::Impulse, kConstraintsNone, Vec3(1, 0, 0), Vec3(2, 0, 0)},
      {"velocity change", 2, ForceMode::VelocityChange, kConstraintsNone, Vec3(4, 0, 6),
       Vec3(4, 0, 6)},
      {"frozen x", 2, ForceMode::Impulse, kFreezePositionX, Vec3(4, 0, 6), Vec3(0, 0, 3)},
      {"frozen x, velocity change", 1, ForceMode::VelocityChange, kFreezePositionX, Vec3(4, 0, 6),
       Vec3(0, 0, 6)},
  };
  for (const ForceCase& c : cases) {
    PhysicsContext ctx;
    SceneObject* ball =
        ctx.Sphere("Ball", Vec3(0), 0.5f, {.body = true, .mass = c.mass, .gravity = false});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetConstraints(c.constraints);
    rb->SetVelocity(Vec3(0, 0, 1));
    rb->AddForce(c.push, c.mode);
    const Vec3 dv = rb->Velocity() - Vec3(0, 0, 1) * (c.constraints & kFreezePositionZ ? 0.f : 1.f);
    EXPECT_NEAR(dv.x, c.expected.x, 1e-5f) << c.name;
    EXPECT_NEAR(dv.y, c.expected.y, 1e-5f) << c.name;
    EXPECT_NEAR(dv.z, c.expected.z, 1e-5f) << c.name;
    ctx.Steps(10);
    if (c.constraints & kFreezePositionX) {
      EXPECT_EQ(ball->GetTransform().Position().x, 0) << c.name;
    }
  }
}

TEST(PhysicsBody, ForceModesActOverOneStep) {
  PhysicsContext ctx;
  SceneObject* ball =
      ctx.Sphere("Ball", Vec3(0), 0.5f, {.body = true, .mass = 4, .gravity = false});
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->AddForce(Vec3(100, 0, 0), ForceMode::Force);        // a = 25
  rb->AddForce(Vec3(0, 0, 50), ForceMode::Acceleration);  // a = 50
  EXPECT_EQ(rb->Velocity(), Vec3(0));
  ctx.Steps(1);
  EXPECT_NEAR(rb->Velocity().x, 25 * 0.02f, 1e-5f);
  EXPECT_NEAR(rb->Velocity().z, 50 * 0.02f, 1e-5f);
  ctx.Steps(1);  // forces do not carry over to the next step
  EXPECT_NEAR(rb->Velocity().x, 25 * 0.02f, 1e-5f);
}

TEST(PhysicsBody, DragSlowsByTheAuthoredRate) {
  PhysicsContext ctx;
  SceneObject* ball = ctx.Sphere("Ball", Vec3(0), 0.5f, {.body = true, .gravity = false});
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->SetDrag(2);
  rb->SetVelocity(Vec3(10, 0, 0));
  ctx.Steps(1);
  EXPECT_NEAR(rb->Velocity().x, 10 / (1 + 0.02f * 2), 1e-3f);
}

TEST(PhysicsBody, SlidingStopsAfterTheDistanceOfTheAveragedFriction) {
  struct Case {
    float floorFriction, boxFriction;
    float distance;  // v^2 / (2 * mu * g) with mu the average of both
  };
  const Case cases[] = {
      {0.6f, 0.6f, 25 / (2 * 0.6f * 9.81f)},
      {0.2f, 1.0f, 25 / (2 * 0.6f * 9.81f)},
      {0.4f, 0.4f, 25 / (2 * 0.4f * 9.81f)},
  };
  for (const Case& c : cases) {
    PhysicsContext ctx;
    ctx.Floor()->GetComponent<Collider>()->SetFriction(c.floorFriction);
    SceneObject* box = ctx.Box("Box", Vec3(0, 0.5f, 0), Vec3(1), {.body = true});
    box->GetComponent<Collider>()->SetFriction(c.boxFriction);
    auto* rb = box->GetComponent<Rigidbody>();
    rb->SetConstraints(kFreezeRotation);
    ctx.Steps(5);
    rb->SetVelocity(Vec3(5, 0, 0));
    ctx.Simulate(3);
    EXPECT_NEAR(box->GetTransform().Position().x, c.distance, c.distance * 0.1f)
        << c.floorFriction << " / " << c.boxFriction;
  }
}

TEST(PhysicsBody, TransformMovedFromCodeTeleportsTheBody) {
  PhysicsContext ctx;
  ctx.physics->SetSleepTime(0.1f);
  ctx.Floor();
  SceneObject* ball = ctx.Sphere("Ball", Vec3(0, 0.5f, 0), 0.5f, {.body = true});
  auto* rb = ball->GetComponent<Rigidbody>();
  ctx.Simulate(1);
  ASSERT_TRUE(rb->IsSleeping());
  ball->GetTransform().SetPosition(Vec3(5, 3, 7));
  ctx.Steps(1);
  const Vec3 p = ball->GetTransform().Position();
  EXPECT_NEAR(p.x, 5, 1e-4f);
  EXPECT_NEAR(p.z, 7, 1e-4f);
  EXPECT_LT(p.y, 3.0f);  // it falls from the new place, it is not pulled back
  EXPECT_GT(p.y, 2.9f);
  EXPECT_NEAR(rb->Position().x, 5, 1e-4f);
  ctx.Simulate(2);
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.02f);
}

TEST(PhysicsBody, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  PhysicsContext ctx;
  SceneObject* pusher =
      ctx.Box("Pusher", Vec3(0), Vec3(1), {.body = true, .kinematic = true, .gravity = false});
  SceneObject* ball = ctx.Sphere("Ball", Vec3(2, 0, 0), 0.5f, {.body = true, .gravity = false});
  for (int i = 0; i < 30; ++i) {
    pusher->GetTransform().Translate(Vec3(0.1f, 0, 0));
    ctx.Steps(1);
  }
  EXPECT_NEAR(pusher->GetTransform().Position().x, 3, 1e-4f);
  EXPECT_GT(ball->GetTransform().Position().x, 3.5f);
  pusher->GetComponent<Rigidbody>()->AddForce(Vec3(100, 0, 0), ForceMode::Impulse);
  ctx.Steps(1);
  EXPECT_NEAR(pusher->GetTransform().Position().x, 3, 1e-4f);
}

struct CcdCase {
  CollisionDetectionMode mode;
  bool stopped;
};

TEST(PhysicsBody, ContinuousCollisionStopsAFastSmallBodyAtAThinWall) {
  const CcdCase cases[] = {
      {CollisionDetectionMode::Continuous, true},
      {CollisionDetectionMode::Discrete, false},  // why the tops need it
  };
  for (const CcdCase& c : cases) {
    PhysicsContext ctx;
    ctx.Box("Wall", Vec3(5, 0, 0), Vec3(0.05f, 4, 4));
    SceneObject* ball = ctx.Sphere("Ball", Vec3(0), 0.1f, {.body = true, .gravity = false});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetCollisionDetection(c.mode);
    rb->SetVelocity(Vec3(150, 0, 0));  // 3 units per step
    ctx.Steps(5);
    EXPECT_EQ(ball->GetTransform().Position().x < 5, c.stopped)
        << "x = " << ball->GetTransform().Position().x;
  }
}

TEST(PhysicsBody, ChildCollidersMoveWithTheirBody) {
  PhysicsContext ctx;
  ctx.Floor();
  SceneObject* top = ctx.world.CreateObject("Top");
  SceneObject* foot = ctx.world.CreateObject("Foot", &top->GetTransform());
  SceneObject* area = ctx.world.CreateObject("Area", &top->GetTransform());
  {
    BuildScope scope(ctx.world);
    top->GetTransform().SetPosition(Vec3(0, 4, 0));
    foot->GetTransform().SetLocalPosition(Vec3(0, -1, 0));
    // The collider is enabled before the body exists: the body must claim it.
    foot->AddComponent<SphereCollider>()->SetRadius(0.5f);
    area->AddComponent<SphereCollider>()->SetIsTrigger(true);
    top->AddComponent<Rigidbody>()->SetConstraints(kFreezeRotation);
  }
  auto* rb = top->GetComponent<Rigidbody>();
  EXPECT_EQ(foot->GetComponent<Collider>()->AttachedRigidbody(), rb);
  EXPECT_EQ(area->GetComponent<Collider>()->AttachedRigidbody(), rb);
  ctx.Simulate(3);
  // The body rests on its child's sphere.
  EXPECT_NEAR(top->GetTransform().Position().y, 1.5f, 0.03f);
  EXPECT_NEAR(foot->GetTransform().Position().y, 0.5f, 0.03f);

  // The trigger rides along: a ray from above finds it where the body now is.
  top->GetTransform().SetPosition(Vec3(6, 1.5f, 0));
  ctx.Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(ctx.physics->Raycast(Vec3(6, 10, 0), Vec3(0, -1, 0), 20, hit, true));
  EXPECT_EQ(hit.collider, area->GetComponent<Collider>());
  ASSERT_TRUE(ctx.physics->Raycast(Vec3(6, 10, 0), Vec3(0, -1, 0), 20, hit, false));
  EXPECT_EQ(hit.collider, foot->GetComponent<Collider>());
  EXPECT_NEAR(hit.point.y, 0.0f + 0.5f + 0.5f, 0.05f);

  // Without its body the child collider is static where it stands.
  ctx.world.Destroy(rb);
  ctx.Steps(2);
  EXPECT_EQ(foot->GetComponent<Collider>()->AttachedRigidbody(), nullptr);
  EXPECT_TRUE(foot->GetComponent<Collider>()->IsInWorld());
}

// A top's one sphere sits above its root, the tip. Flying down a lane of pick-ups and posts it
// forms new pairs every few steps; once the library's pools have grown none of that allocates,
// and the root stays the top's placement for reading and for moving it from code.
TEST(PhysicsBody, LoneOffsetColliderKeepsItsRootAndMeetsNewPairsWithoutAllocating) {
  PhysicsContext ctx;
  SceneObject* watched = nullptr;
  for (int i = 0; i < 40; ++i) {
    const float z = -35 + i * 2.0f;
    SceneObject* pickup = ctx.Box("Pickup", Vec3(0, 0.5f, z), Vec3(0.6f), {.trigger = true});
    ctx.Box("Post", Vec3(1.1f, 0.5f, z), Vec3(0.4f));
    if (i == 20) watched = pickup;
  }
  auto* seen = watched->AddComponent<ContactRecorder>();
  SceneObject* top = ctx.world.CreateObject("Top");
  top->GetTransform().SetPosition(Vec3(0, 0, -40));
  {
    BuildScope scope(ctx.world);
    auto* rb = top->AddComponent<Rigidbody>();
    rb->SetConstraints(kFreezeRotation);
    rb->SetUseGravity(false);
    auto* sphere = top->AddComponent<SphereCollider>();
    sphere->SetRadius(0.5f);
    sphere->SetCenter(Vec3(0, 0.5f, 0));
  }
  auto* rb = top->GetComponent<Rigidbody>();
  rb->SetVelocity(Vec3(0, 0, 8));
  ctx.Simulate(1);  // past the first pick-ups: pools and the pair cache reach their size
  EXPECT_NEAR(rb->Position().z, -32, 0.05f);
  EXPECT_NEAR(top->GetTransform().Position().y, 0, 1e-4f);
  const uint64_t before = PhysicsWorld::BackendAllocationCount();
  ctx.Simulate(6);
  EXPECT_EQ(PhysicsWorld::BackendAllocationCount() - before, 0u);
  EXPECT_EQ(seen->enters, 1);
  EXPECT_NEAR(top->GetTransform().Position().z, 16, 0.05f);

  top->GetTransform().SetPosition(Vec3(3, 2, 0));
  ctx.Steps(1);
  EXPECT_NEAR(top->GetTransform().Position().x, 3, 1e-4f);
  EXPECT_NEAR(top->GetTransform().Position().y, 2, 1e-4f);
  EXPECT_NEAR(rb->Position().x, 3, 1e-4f);
  RaycastHit hit;
  ASSERT_TRUE(ctx.physics->Raycast(Vec3(3, 10, 0.16f), Vec3(0, -1, 0), 20, hit));
  EXPECT_NEAR(hit.point.y, 3, 0.01f);  // the sphere's top: root 2, centre 2.5, radius 0.5
}

TEST(PhysicsBody, DisabledColliderLeavesTheWorld) {
  PhysicsContext ctx;
  SceneObject* floor = ctx.Floor();
  SceneObject* ball = ctx.Sphere("Ball", Vec3(0, 0.5f, 0), 0.5f, {.body = true});
  ctx.Simulate(0.5f);
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.02f);
  floor->GetComponent<Collider>()->SetEnabled(false);
  ctx.Simulate(0.5f);
  EXPECT_LT(ball->GetTransform().Position().y, -0.5f);
}

TEST(PhysicsBody, ColliderChangedWhileLiveTakesEffectAtOnce) {
  PhysicsContext ctx;
  SceneObject* floor = ctx.Floor();
  auto* box = floor->GetComponent<BoxCollider>();
  SceneObject* ball = ctx.Sphere("Ball", Vec3(0, 0.5f, 0), 0.5f, {.body = true});
  ctx.Simulate(0.5f);
  box->SetCenter(Vec3(0, -2, 0));  // the floor's top drops to y = -2
  ctx.Simulate(1.5f);
  EXPECT_NEAR(ball->GetTransform().Position().y, -1.5f, 0.03f);
  box->SetSize(Vec3(40, 3, 40));  // and grows back up to y = -1 around the ball's centre
  ctx.Simulate(1);
  EXPECT_GT(ball->GetTransform().Position().y, -1.5f);
  auto* log = floor->AddComponent<ContactRecorder>();
  box->SetIsTrigger(true);
  ctx.Simulate(1);
  EXPECT_LT(ball->GetTransform().Position().y, -3.0f);
  EXPECT_EQ(log->enters, 1);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Static pieces moved from code are found where they now stand after the next step: moved
// themselves, through a parent, and when another collider of the same object has left.
TEST(PhysicsStatic, MovedPiecesAreWhereTheyNowStand) {
  enum class Move { Self, Parent, AfterSiblingLeft, AfterSiblingDestroyed };
  for (Move move :
       {Move::Self, Move::Parent, Move::AfterSiblingLeft, Move::AfterSiblingDestroyed}) {
    PhysicsContext ctx;
    SceneObject* parent = ctx.world.CreateObject("Parent");
    SceneObject* piece = ctx.Box("Piece", Vec3(0, 0, 0), Vec3(1));
    piece->GetTransform().SetParent(&parent->GetTransform());
    auto* sibling = piece->AddComponent<SphereCollider>();
    sibling->SetRadius(0.2f);
    ctx.Steps(1);
    if (move == Move::AfterSiblingLeft) sibling->SetEnabled(false);
    if (move == Move::AfterSiblingDestroyed) ctx.world.Destroy(sibling);
    ctx.Steps(1);
    Transform& moved = move == Move::Parent ? parent->GetTransform() : piece->GetTransform();
    moved.SetPosition(Vec3(6, 0, 0));
    ctx.Steps(1);
    RaycastHit hit;
    const auto hitAt = [&](float x) {
      return ctx.physics->Raycast(Vec3(x, 10, 0), Vec3(0, -1, 0), 20, hit) &&
             &hit.collider->Owner() == piece;
    };
    EXPECT_TRUE(hitAt(6)) << static_cast<int>(move);
    EXPECT_FALSE(hitAt(0)) << static_cast<int>(move);
  }
}

// A piece made and then placed, sized, parked or dropped before any step (as a stage build
// and a pool do) is found as it ends up: by a ray at once, and by the step's contacts.
TEST(PhysicsStatic, PiecesMadeThisFrameStandAsTheyEndUp) {
  enum class Then { Move, Grow, ParkThenMove, Destroy, UnderABody };
  for (Then then : {Then::Move, Then::Grow, Then::ParkThenMove, Then::Destroy, Then::UnderABody}) {
    PhysicsContext ctx;
    SceneObject* carrier = then == Then::UnderABody
                               ? ctx.Box("Carrier", Vec3(0, 30, 0), Vec3(0.5f), {.body = true})
                               : nullptr;
    SceneObject* piece = ctx.Box("Piece", Vec3(0, 0, 0), Vec3(1));
    Transform& t = piece->GetTransform();
    auto* box = piece->GetComponent<BoxCollider>();
    switch (then) {
      case Then::Move:
        t.SetPosition(Vec3(6, 0, 0));
        break;
      case Then::Grow:
        t.SetLocalScale(Vec3(14, 1, 1));
        break;
      case Then::ParkThenMove:
        box->SetEnabled(false);
        t.SetPosition(Vec3(6, 0, 0));
        box->SetEnabled(true);
        break;
      case Then::Destroy:
        ctx.world.Destroy(piece);
        break;
      case Then::UnderABody:
        t.SetParent(&carrier->GetTransform());
        break;
    }
    RaycastHit hit;
    const auto hitAt = [&](float x) {
      return ctx.physics->Raycast(Vec3(x, 10, 0), Vec3(0, -1, 0), 20, hit) &&
             &hit.collider->Owner() == piece;
    };
    if (then == Then::Destroy) {
      ctx.Steps(1);
      EXPECT_EQ(ctx.physics->ColliderCount(), 0u);
      EXPECT_FALSE(hitAt(0));
      continue;
    }
    EXPECT_EQ(hitAt(6), then != Then::UnderABody) << static_cast<int>(then);
    // A piece taken under a body stays where it stood, now carried by the body.
    EXPECT_EQ(hitAt(0), then == Then::Grow || then == Then::UnderABody) << static_cast<int>(then);
    ctx.Steps(1);
    if (then == Then::UnderABody) {
      EXPECT_EQ(box->AttachedRigidbody(), carrier->GetComponent<Rigidbody>());
    }
  }
}

// Pick-ups made where a body stands and moved away in the same frame leave no pairs behind: each
// would make every later removal in that frame scan it.
TEST(PhysicsStatic, PiecesMovedAwayBeforeTheStepLeaveNoPairs) {
  PhysicsContext ctx;
  ctx.Floor();
  ctx.Sphere("Top", Vec3(0, 0.5f, 0), 0.5f, {.body = true});
  ctx.Steps(1);
  const size_t touching = ctx.physics->PairCount();
  for (int i = 0; i < 50; ++i) {
    SceneObject* pickup = ctx.Sphere("Pickup", Vec3(0, 0.5f, 0), 0.5f, {.trigger = true});
    pickup->GetTransform().SetPosition(Vec3(3.0f * static_cast<float>(i % 10) - 14, 0.5f,
                                            5.0f + 3.0f * static_cast<float>(i / 10)));
  }
  EXPECT_EQ(ctx.physics->PairCount(), touching);
  ctx.Steps(1);
  EXPECT_EQ(ctx.physics->PairCount(), touching);
}

}  // namespace
}  // namespace physics_test
