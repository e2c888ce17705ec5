#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "PhysicsTestContext.h"

namespace physics_test {
namespace {

// A kinematic ball moved by its transform, so tests decide exactly when it overlaps.
SceneObject* Probe(PhysicsContext& ctx, const std::string& name, Vec3 pos, bool trigger = false) {
  return ctx.Sphere(name, pos, 0.5f,
                    {.body = true, .kinematic = true, .trigger = trigger, .gravity = false});
}

TEST(PhysicsTrigger, EnterOnceStayEveryStepExitOnceToTheTriggersOwnObject) {
  PhysicsContext ctx;
  SceneObject* zone = ctx.Box("Zone", Vec3(0), Vec3(2), {.trigger = true});
  auto* zoneLog = zone->AddComponent<ContactRecorder>();
  SceneObject* ball = Probe(ctx, "Ball", Vec3(10, 0, 0));
  auto* ballLog = ball->AddComponent<ContactRecorder>();

  ctx.Steps(3);
  EXPECT_EQ(zoneLog->enters + zoneLog->stays + zoneLog->exits, 0);

  ball->GetTransform().SetPosition(Vec3(0.5f, 0, 0));
  ctx.Steps(4);
  EXPECT_EQ(zoneLog->enters, 1);
  EXPECT_EQ(zoneLog->stays, 3);
  EXPECT_EQ(zoneLog->exits, 0);

  ball->GetTransform().SetPosition(Vec3(10, 0, 0));
  ctx.Steps(3);
  EXPECT_EQ(zoneLog->enters, 1);
  EXPECT_EQ(zoneLog->stays, 3);
  EXPECT_EQ(zoneLog->exits, 1);
  EXPECT_EQ(zoneLog->named.front(), "enter:Ball");
  EXPECT_EQ(zoneLog->named.back(), "exit:Ball");
  // The entering side is not told: only the trigger's own object is.
  EXPECT_EQ(ballLog->enters + ballLog->stays + ballLog->exits, 0);
}

TEST(PhysicsTrigger, StayGoesOnWhileTheBodyInsideSleeps) {
  PhysicsContext ctx;
  ctx.physics->SetSleepTime(0.1f);
  ctx.Floor();
  SceneObject* zone = ctx.Box("Material", Vec3(0, 0.5f, 0), Vec3(2), {.trigger = true});
  auto* log = zone->AddComponent<ContactRecorder>();
  SceneObject* ball = ctx.Sphere("Top", Vec3(0, 0.5f, 0), 0.5f, {.body = true});
  ctx.Simulate(1);
  ASSERT_TRUE(ball->GetComponent<Rigidbody>()->IsSleeping());
  const int before = log->stays;
  ctx.Steps(10);
  EXPECT_EQ(log->stays, before + 10);
  EXPECT_EQ(log->exits, 0);
}

// Pooled pick-ups are switched off when taken and on again when they re-appear: while off they
// are out of reach, back on they meet even a sleeping top at once, and the round trip allocates
// nothing. A size changed while off, or a destroy while off, is honoured.
TEST(PhysicsTrigger, PooledPickupIsGoneWhileOffAndBackAtOnceWithoutAllocating) {
  PhysicsContext ctx;
  ctx.physics->SetSleepTime(0.1f);
  ctx.Floor();
  SceneObject* ball = ctx.Sphere("Top", Vec3(0, 0.5f, 0), 0.5f, {.body = true});
  SceneObject* pickup = ctx.Box("Pickup", Vec3(0, 0.5f, 0), Vec3(1), {.trigger = true});
  auto* log = pickup->AddComponent<ContactRecorder>();
  ctx.Simulate(1);
  ASSERT_TRUE(ball->GetComponent<Rigidbody>()->IsSleeping());
  ASSERT_EQ(log->enters, 1);
  const auto topHitFromAbove = [&](float x) {
    RaycastHit hit;
    return ctx.physics->Raycast(Vec3(x, 10, 0), Vec3(0, -1, 0), 20, hit, true) ? hit.collider
                                                                               : nullptr;
  };

  uint64_t allocations = 0;
  for (int round = 0; round < 3; ++round) {
    const uint64_t before = PhysicsWorld::BackendAllocationCount();
    pickup->SetActive(false);
    ctx.Steps(2);
    EXPECT_EQ(topHitFromAbove(0), ball->GetComponent<Collider>()) << round;
    pickup->SetActive(true);
    ctx.Steps(1);
    EXPECT_EQ(log->enters, 2 + round) << round;
    if (round > 0) allocations += PhysicsWorld::BackendAllocationCount() - before;
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_TRUE(ball->GetComponent<Rigidbody>()->IsSleeping());

  // Back somewhere else: it is there, and not where it was.
  pickup->SetActive(false);
  pickup->GetTransform().SetPosition(Vec3(5, 0.5f, 0));
  pickup->SetActive(true);
  ctx.Steps(1);
  EXPECT_EQ(log->enters, 4);
  EXPECT_EQ(topHitFromAbove(5), pickup->GetComponent<Collider>());

  // Grown while off: back on it reaches the top again.
  pickup->SetActive(false);
  pickup->GetComponent<BoxCollider>()->SetSize(Vec3(12, 1, 1));
  pickup->SetActive(true);
  ctx.Steps(1);
  EXPECT_EQ(log->enters, 5);

  const Collider* gone = pickup->GetComponent<Collider>();
  pickup->SetActive(false);
  ctx.world.Destroy(pickup);
  ctx.Steps(2);
  EXPECT_NE(topHitFromAbove(5), gone);  // the floor
}

// A pool prepares its pick-ups switched off in the frame they are made; handed out later in a
// race, each still comes back without the simulation library allocating. (More of them than
// the library's freed blocks that are kept for reuse.)
TEST(PhysicsTrigger, PreparedPickupsComeOutLaterWithoutAllocating) {
  PhysicsContext ctx;
  ctx.Floor();
  ctx.Sphere("Top", Vec3(0, 0.5f, 0), 0.5f, {.body = true});
  std::vector<SceneObject*> pool;
  for (int i = 0; i < 600; ++i) {
    pool.push_back(ctx.Sphere("Pickup", Vec3(0), 0.5f, {.trigger = true}));
    pool.back()->SetActive(false);
  }
  const auto handOut = [&](size_t i) {
    pool[i]->GetTransform().SetPosition(Vec3(static_cast<float>(i % 20), 0.5f, 5.0f + i / 20));
    pool[i]->SetActive(true);
    if (i % 50 == 0) ctx.Steps(1);
  };
  // The broadphase makes its own working arrays on its first steps and first moves.
  ctx.Steps(3);
  handOut(0);
  const uint64_t before = PhysicsWorld::BackendAllocationCount();
  for (size_t i = 1; i < pool.size(); ++i) handOut(i);
  ctx.Steps(1);
  EXPECT_EQ(PhysicsWorld::BackendAllocationCount() - before, 0u);
  // A burst of them all over the top at once: more overlapping pairs than ever before.
  for (size_t i = 0; i < 100; ++i) pool[i]->GetTransform().SetPosition(Vec3(0, 0.5f, 0));
  ctx.Steps(1);
  EXPECT_EQ(PhysicsWorld::BackendAllocationCount() - before, 0u);
  for (size_t i = 0; i < 100; ++i) handOut(i);
  RaycastHit hit;
  ASSERT_TRUE(ctx.physics->Raycast(Vec3(19, 10, 34), Vec3(0, -1, 0), 20, hit, true));
  EXPECT_EQ(&hit.collider->Owner(), pool.back());
}

TEST(PhysicsTrigger, TouchingWithoutOverlapIsNotAnEnter) {
  PhysicsContext ctx;
  SceneObject* zone = ctx.Box("Zone", Vec3(0), Vec3(2), {.trigger = true});
  auto* log = zone->AddComponent<ContactRecorder>();
  // Inside the library's contact margin but not overlapping.
  Probe(ctx, "Ball", Vec3(1.52f, 0, 0));
  ctx.Steps(3);
  EXPECT_EQ(log->enters, 0);
}

TEST(PhysicsTrigger, TriggersThatFollowKinematicBodiesPairWithEachOther) {
  PhysicsContext ctx;
  SceneObject* a = Probe(ctx, "AreaA", Vec3(-5, 0, 0), true);
  SceneObject* b = Probe(ctx, "AreaB", Vec3(5, 0, 0), true);
  auto* logA = a->AddComponent<ContactRecorder>();
  auto* logB = b->AddComponent<ContactRecorder>();
  for (int i = 0; i < 60; ++i) {
    a->GetTransform().Translate(Vec3(0.1f, 0, 0));
    b->GetTransform().Translate(Vec3(-0.1f, 0, 0));
    ctx.Steps(1);
  }
  EXPECT_EQ(logA->enters, 1);
  EXPECT_EQ(logB->enters, 1);
  EXPECT_EQ(logA->exits, 1);
  EXPECT_EQ(logB->exits, 1);
  EXPECT_EQ(logA->named.front(), "enter:AreaB");
  EXPECT_EQ(logB->named.front(), "enter:AreaA");
}

TEST(PhysicsTrigger, TriggerOnAChildOfAFallingBodyEntersAStaticTrigger) {
  PhysicsContext ctx;
  ctx.Floor();
  SceneObject* goal = ctx.Box("Goal", Vec3(0, 1, 0), Vec3(4, 2, 4), {.trigger = true});
  auto* log = goal->AddComponent<ContactRecorder>();
  SceneObject* top = ctx.Sphere("Top", Vec3(0, 6, 0), 0.5f, {.body = true});
  SceneObject* area = ctx.world.CreateObject("FightArea", &top->GetTransform());
  area->AddComponent<SphereCollider>()->SetIsTrigger(true);
  auto* areaLog = area->AddComponent<ContactRecorder>();
  ctx.Simulate(2);
  // Both the body's own sphere and the riding trigger entered.
  EXPECT_EQ(log->enters, 2);
  EXPECT_EQ(log->exits, 0);
  // The riding trigger never reports the body it rides on.
  for (const std::string& n : areaLog->named) EXPECT_EQ(n.find(":Top"), std::string::npos) << n;
  EXPECT_NE(std::find(areaLog->named.begin(), areaLog->named.end(), "enter:Goal"),
            areaLog->named.end());
}

TEST(PhysicsTrigger, ColliderReparentedUnderABodyJoinsIt) {
  PhysicsContext ctx;
  SceneObject* ball = ctx.Sphere("Ball", Vec3(0, 5, 0), 0.5f, {.body = true, .gravity = false});
  SceneObject* piece = ctx.Box("Piece", Vec3(3, 5, 0), Vec3(0.5f), {.trigger = true});
  ctx.Steps(1);
  EXPECT_EQ(piece->GetComponent<Collider>()->AttachedRigidbody(), nullptr);
  piece->GetTransform().SetParent(&ball->GetTransform(), true);
  ctx.Steps(1);
  EXPECT_EQ(piece->GetComponent<Collider>()->AttachedRigidbody(), ball->GetComponent<Rigidbody>());
  ball->GetComponent<Rigidbody>()->SetVelocity(Vec3(0, 0, 5));
  ctx.Steps(10);
  RaycastHit hit;
  ASSERT_TRUE(ctx.physics->Raycast(Vec3(3, 10, 1), Vec3(0, -1, 0), 20, hit, true));
  EXPECT_EQ(hit.collider, piece->GetComponent<Collider>());
}

TEST(PhysicsTrigger, DestroyedObjectMidOverlapGetsNoCallback) {
  PhysicsContext ctx;
  SceneObject* zone = ctx.Box("Zone", Vec3(0), Vec3(2), {.trigger = true});
  auto* zoneLog = zone->AddComponent<ContactRecorder>();
  SceneObject* ball = Probe(ctx, "Ball", Vec3(0));
  ctx.Steps(2);
  ASSERT_EQ(zoneLog->enters, 1);

  // The other side goes: the pair is dropped, no exit naming a dead collider.
  ctx.world.Destroy(ball);
  ctx.Steps(3);
  EXPECT_EQ(zoneLog->exits, 0);
  EXPECT_EQ(zoneLog->stays, 1);

  // The trigger itself goes while something overlaps it.
  SceneObject* other = Probe(ctx, "Other", Vec3(0));
  ctx.Steps(2);
  EXPECT_EQ(zoneLog->enters, 2);
  Ref<ContactRecorder> dead(zoneLog);
  ctx.world.Destroy(zone);
  ctx.Steps(3);
  EXPECT_FALSE(dead);
  EXPECT_TRUE(other->GetComponent<Collider>()->IsInWorld());
}

// Destroys whatever enters, from inside the callback.
class Smasher : public Behaviour {
 public:
  int calls = 0;
  void OnTriggerEnter(Collider& other) override {
    ++calls;
    GetWorld().Destroy(&other.Owner());
  }
  void OnTriggerStay(Collider&) override { ++calls; }
};

TEST(PhysicsTrigger, ObjectDestroyedInACallbackIsNotNamedAgain) {
  PhysicsContext ctx;
  SceneObject* a = ctx.Box("ZoneA", Vec3(0), Vec3(2), {.trigger = true});
  SceneObject* b = ctx.Box("ZoneB", Vec3(0), Vec3(2), {.trigger = true});
  auto* smashA = a->AddComponent<Smasher>();
  auto* smashB = b->AddComponent<Smasher>();
  Probe(ctx, "Ball", Vec3(0));
  ctx.Steps(4);
  // Whichever zone is told first destroys the ball; the other is not told about it.
  EXPECT_EQ(smashA->calls + smashB->calls, 1);
}

TEST(PhysicsCollision, EnterOnceToBothWhenSolidsStartTouching) {
  PhysicsContext ctx;
  SceneObject* floor = ctx.Floor();
  auto* floorLog = floor->AddComponent<ContactRecorder>();
  SceneObject* ball = ctx.Sphere("Ball", Vec3(0, 2, 0), 0.5f, {.body = true});
  auto* ballLog = ball->AddComponent<ContactRecorder>();
  ctx.Simulate(2);
  EXPECT_EQ(floorLog->collisions, 1);
  EXPECT_EQ(ballLog->collisions, 1);
  EXPECT_EQ(ballLog->named.front(), "collision:Floor");
  EXPECT_EQ(floorLog->enters + floorLog->stays, 0);
}

TEST(PhysicsCollision, IgnoredPairPassesThroughAndComesBack) {
  PhysicsContext ctx;
  SceneObject* gate = ctx.Box("Gate", Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
  SceneObject* ball = ctx.Sphere("Ball", Vec3(0, 2, 0), 0.5f, {.body = true});
  auto* gateCollider = gate->GetComponent<Collider>();
  auto* ballCollider = ball->GetComponent<Collider>();
  Physics::IgnoreCollision(gateCollider, ballCollider, true);
  EXPECT_TRUE(Physics::GetIgnoreCollision(*ballCollider, *gateCollider));
  // Survives a disable and re-enable of one side.
  gateCollider->SetEnabled(false);
  gateCollider->SetEnabled(true);
  ctx.Simulate(1.5f);
  EXPECT_LT(ball->GetTransform().Position().y, -2.0f);

  Physics::IgnoreCollision(gateCollider, ballCollider, false);
  ball->GetTransform().SetPosition(Vec3(0, 2, 0));
  ball->GetComponent<Rigidbody>()->SetVelocity(Vec3(0));
  ctx.Simulate(1.5f);
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.02f);
}

TEST(PhysicsCollision, IgnoringWhileTouchingLetsGoAtOnce) {
  PhysicsContext ctx;
  SceneObject* gate = ctx.Floor();
  SceneObject* ball = ctx.Sphere("Ball", Vec3(0, 0.5f, 0), 0.5f, {.body = true});
  ctx.Simulate(0.5f);
  Physics::IgnoreCollision(gate->GetComponent<Collider>(), ball->GetComponent<Collider>());
  ctx.Simulate(0.5f);
  EXPECT_LT(ball->GetTransform().Position().y, -0.5f);
}

}  // namespace
}  // namespace physics_test
