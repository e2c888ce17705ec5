/*
 * Tests the base class of the tops without a real racer: the throw, the capped move, the spin of
 * the model, and the fights raised when two trigger areas touch. MakeTop assembles a small top in
 * a physics world; Init then hands the base its parameters and subscribes to the area's fight
 * event. The tests step the physics or run whole frames and read back velocities, flags and
 * counters. Each table row gets a new world, so no motion carries over.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestContext.h"
#include "tops/KnockBackData.h"
#include "tops/SpinningTopBase.h"
#include "tops/SpinningTopFightArea.h"
#include "tops/SpinningTopParamBase.h"

namespace SpinningTop {
namespace {

using engine::Vec3;
using physics_test::PhysicsContext;

// The smallest racer: records its fights and lets tests drive the protected operations.
class TestTop : public SpinningTopBase {
 public:
  // Stays null when the options leave the area out; _Init then subscribes to nothing and fights
  // remains 0.
  SpinningTopFightArea* m_FightArea = nullptr;
  SpinningTopParamBase param;
  int fights = 0, updates = 0, fixedUpdates = 0;
  SpinningTopFightArea* lastOpponent = nullptr;
  engine::EventHandle handle = 0;

  int CurrentStep() const override { return step_; }
  void SetActive(bool isActive) override { SetIsActive(isActive); }
  void Move(const Vec3& move, float max) { SetMove(move, max); }
  // mid is an output: BlowOff writes the point halfway between the top and the target into it.
  void Throw(engine::Transform& target, float power, Vec3& mid, std::optional<Vec3> o = {}) {
    BlowOff(target, power, mid, o);
  }

 protected:
  void SetCurrentStep(int step) override { step_ = step; }
  void _Update() override { ++updates; }
  void _FixedUpdate() override { ++fixedUpdates; }
  void _Init() override {
    // The base gets the address of a member, so the parameters live as long as the top, and
    // MakeTop can fill them in before Init.
    SetBaseParam(&param);
    if (m_FightArea) {
      m_FightArea->Init(this);
      handle = m_FightArea->OnFightEvent.Add([this](SpinningTopFightArea& other) {
        ++fights;
        lastOpponent = &other;
      });
    }
    // Spinning starts with Init, which the spin test relies on when it runs a frame before it.
    IsRotateActive = true;
  }

 private:
  int step_ = 1;
};

// The defaults give a body that falls under gravity and can fight; tests name only the option they
// change.
struct TopOptions {
  bool kinematic = false;
  bool fightArea = true;
};

// A top as the templates build it: body and collider on the root, the spun model and the fight
// area's trigger on children.
TestTop* MakeTop(PhysicsContext& ctx, const std::string& name, Vec3 pos, TopOptions o = {}) {
  engine::SceneObject* root = ctx.world.CreateObject(name);
  root->GetTransform().SetPosition(pos);
  engine::SceneObject* model = ctx.world.CreateObject("Model", &root->GetTransform());
  engine::SceneObject* area = ctx.world.CreateObject("FightArea", &root->GetTransform());
  // Opened before the components are added and closed on return, so the fields below are assigned
  // before the components wake up.
  engine::BuildScope scope(ctx.world);
  auto* rb = root->AddComponent<engine::Rigidbody>();
  rb->SetIsKinematic(o.kinematic);
  rb->SetUseGravity(!o.kinematic);
  rb->SetConstraints(engine::kFreezeRotation);
  auto* body = root->AddComponent<engine::SphereCollider>();
  body->SetRadius(0.5f);
  auto* top = root->AddComponent<TestTop>();
  top->m_Rigid = rb;
  top->m_RotRoot = &model->GetTransform();
  top->m_ColliderList = {body};
  top->param.m_RotSpeed = 360;
  auto* trigger = area->AddComponent<engine::SphereCollider>();
  // Twice the body's radius, so two areas touch with their centres 2 apart, while the bodies still
  // have a gap of 1 between them.
  trigger->SetRadius(1.0f);
  trigger->SetIsTrigger(true);
  if (o.fightArea) top->m_FightArea = area->AddComponent<SpinningTopFightArea>();
  return top;
}

TEST(SpinningTopBaseTest, BlowOffThrowsAwayFromTheTarget) {
  struct Case {
    const char* name;
    Vec3 target;
    float power;
    std::optional<Vec3> override;
    Vec3 velocity;
  };
  // The target lies 2 behind the top, so away is (0, 0, 1), and power 10 gives (0, 0, 10). An
  // override is added to that direction: (0, 1, 1) times 10 is (0, 10, 10), faster than the power
  // alone. In the last row there is no direction to normalise, and the result must be zero, not
  // NaN.
  const Case cases[] = {
      {"straight away", Vec3(0, 0.5f, -2), 10, std::nullopt, Vec3(0, 0, 10)},
      {"upward override keeps the away part, not normalised", Vec3(0, 0.5f, -2), 10, Vec3(0, 1, 0),
       Vec3(0, 10, 10)},
      {"same place, no override: no motion", Vec3(0, 0.5f, 0), 10, std::nullopt, Vec3(0)},
  };
  for (const Case& c : cases) {
    PhysicsContext ctx;
    TestTop* top = MakeTop(ctx, "Top", Vec3(0, 0.5f, 0));
    engine::SceneObject* target = ctx.world.CreateObject("Target");
    target->GetTransform().SetPosition(c.target);
    top->Init(nullptr);
    // No expected velocity has an x part, so the throw must replace the earlier motion, not add to
    // it.
    top->m_Rigid->SetVelocity(Vec3(3, 0, 0));
    // A value no row expects, so a midpoint that was never written fails the comparison below.
    Vec3 mid(99);
    top->Throw(target->GetTransform(), c.power, mid, c.override);
    const Vec3 v = top->m_Rigid->Velocity();
    EXPECT_NEAR(v.x, c.velocity.x, 1e-4f) << c.name;
    EXPECT_NEAR(v.y, c.velocity.y, 1e-4f) << c.name;
    EXPECT_NEAR(v.z, c.velocity.z, 1e-4f) << c.name;
    EXPECT_EQ(mid, (c.target + Vec3(0, 0.5f, 0)) * 0.5f) << c.name;
    // Holds for the row without motion too: the flag follows from the throw, not from the speed.
    EXPECT_TRUE(top->IsBlowingAway()) << c.name;
    EXPECT_EQ(top->BlowOffTarget(), &target->GetTransform()) << c.name;
  }
}

TEST(SpinningTopBaseTest, BlowingAwayEndsOnceTheBodyRests) {
  PhysicsContext ctx;
  // A short sleep time, together with the drag below, lets the thrown body come to rest within the
  // simulated span; the flag is cleared only then.
  ctx.physics->SetSleepTime(0.2f);
  ctx.Floor();
  TestTop* top = MakeTop(ctx, "Top", Vec3(0, 0.5f, 0));
  top->m_Rigid->SetDrag(3);
  engine::SceneObject* target = ctx.world.CreateObject("Target");
  target->GetTransform().SetPosition(Vec3(0, 0.5f, -2));
  top->Init(nullptr);
  ctx.Steps(2);
  Vec3 mid;
  top->Throw(target->GetTransform(), 6, mid, Vec3(0, 1, 0));
  ctx.Steps(5);
  EXPECT_TRUE(top->IsBlowingAway());
  EXPECT_GT(top->GetTransform().Position().z, 0.1f);
  ctx.Simulate(4);
  EXPECT_FALSE(top->IsBlowingAway());
}

TEST(SpinningTopBaseTest, SetMoveReachesTheWantedVelocityUnderTheCap) {
  struct Case {
    const char* name;
    float mass;
    Vec3 current, move;
    float max;
    Vec3 expected;
  };
  // The move (6, 0, 8) has length 10, so a cap of 5 halves it to (3, 0, 4). The impulse is the
  // wanted velocity minus the current one, without the mass: at mass 2 an impulse of 4 gives a
  // speed of 2, short of the wanted 4.
  const Case cases[] = {
      {"below the cap", 1, Vec3(1, 0, 0), Vec3(0, 0, 3), 5, Vec3(0, 0, 3)},
      {"capped, same direction", 1, Vec3(0), Vec3(6, 0, 8), 5, Vec3(3, 0, 4)},
      {"stop: impulse of minus the velocity", 1, Vec3(3, -2, 4), Vec3(0), 5, Vec3(0)},
      {"heavy body moves by impulse / mass", 2, Vec3(0), Vec3(0, 0, 4), 5, Vec3(0, 0, 2)},
      {"negative cap stands still", 1, Vec3(0), Vec3(0, 0, 4), -1, Vec3(0)},
  };
  for (const Case& c : cases) {
    PhysicsContext ctx;
    TestTop* top = MakeTop(ctx, "Top", Vec3(0, 5, 0));
    top->m_Rigid->SetMass(c.mass);
    top->m_Rigid->SetVelocity(c.current);
    // Works without Init, since the move needs the rigidbody but not the parameters.
    top->Move(c.move, c.max);
    const Vec3 v = top->m_Rigid->Velocity();
    EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << c.name;
    EXPECT_NEAR(v.y, c.expected.y, 1e-4f) << c.name;
    EXPECT_NEAR(v.z, c.expected.z, 1e-4f) << c.name;
    // A negative cap counts as zero here, as in the last row.
    EXPECT_LE(glm::length(v), std::max(c.max, 0.0f) + 1e-4f) << c.name;
  }
}

TEST(SpinningTopBaseTest, SpinsOnlyWhileRotateIsActiveAndRunsTheSubclassEveryFrame) {
  PhysicsContext ctx;
  TestTop* top = MakeTop(ctx, "Top", Vec3(0, 5, 0));
  ctx.world.RunFrame(0.02f);
  EXPECT_EQ(top->m_RotRoot->LocalEulerAngles(), Vec3(0));  // not set up yet
  top->Init(nullptr);
  ctx.world.RunFrame(0.02f);  // 360 deg/s for 0.02 s
  EXPECT_NEAR(top->m_RotRoot->LocalEulerAngles().y, 7.2f, 1e-3f);
  top->IsRotateActive = false;
  ctx.world.RunFrame(0.02f);
  EXPECT_NEAR(top->m_RotRoot->LocalEulerAngles().y, 7.2f, 1e-3f);
  // Three frames ran, one before Init and one with the spin off, and the subclass hooks ran in all
  // of them. A frame of 0.02 s holds one physics step, so both counters agree.
  EXPECT_EQ(top->updates, 3);
  EXPECT_EQ(top->fixedUpdates, 3);
}

TEST(SpinningTopBaseTest, KnockBackOverrideOfZeroIsNoOverride) {
  // The default direction is zero and zero means none, so an override of no direction can't be
  // expressed.
  KnockBackData data;
  EXPECT_FALSE(data.OverrideDirection().has_value());
  data.m_OverrideDirection = Vec3(0, 1, 0);
  ASSERT_TRUE(data.OverrideDirection().has_value());
  EXPECT_EQ(*data.OverrideDirection(), Vec3(0, 1, 0));
}

// Two tops approach each other on kinematic bodies, so only the areas decide the contact.
void Approach(PhysicsContext& ctx, TestTop* a, TestTop* b, int steps = 40) {
  // From 8 apart the gap closes by 0.2 a step: the areas touch after about 30 steps, and after 40
  // both tops stand on the same spot.
  for (int i = 0; i < steps; ++i) {
    a->GetTransform().Translate(Vec3(0.1f, 0, 0));
    b->GetTransform().Translate(Vec3(-0.1f, 0, 0));
    ctx.Steps(1);
  }
}

TEST(SpinningTopFightAreaTest, TouchingAreasRaiseOneFightOnEachSide) {
  PhysicsContext ctx;
  TestTop* player = MakeTop(ctx, "Player", Vec3(-4, 0.5f, 0), {.kinematic = true});
  TestTop* com = MakeTop(ctx, "Com", Vec3(4, 0.5f, 0), {.kinematic = true});
  player->Init(nullptr);
  com->Init(nullptr);
  Approach(ctx, player, com);
  // The areas go on overlapping for about ten steps after the first touch, so a count of 1 shows
  // that only the entry raises a fight.
  EXPECT_EQ(player->fights, 1);
  EXPECT_EQ(com->fights, 1);
  EXPECT_EQ(player->lastOpponent, com->m_FightArea);
  EXPECT_EQ(com->lastOpponent, player->m_FightArea);
  // Handlers receive the opponent's area, and this is the way from an area back to the top passed
  // to its Init.
  EXPECT_EQ(player->m_FightArea->SpinningTop(), player);
}

TEST(SpinningTopFightAreaTest, BlowingAwayTopOrAnAreaLessColliderRaisesNothing) {
  PhysicsContext ctx;
  TestTop* player = MakeTop(ctx, "Player", Vec3(-4, 0.5f, 0), {.kinematic = true});
  // The rival has a trigger but no fight area on it, like its body or ground contact.
  TestTop* rival = MakeTop(ctx, "Rival", Vec3(4, 0.5f, 0), {.kinematic = true, .fightArea = false});
  player->Init(nullptr);
  rival->Init(nullptr);
  Approach(ctx, player, rival);
  EXPECT_EQ(player->fights, 0);

  PhysicsContext ctx2;
  TestTop* a = MakeTop(ctx2, "A", Vec3(-4, 0.5f, 0), {.kinematic = true});
  TestTop* b = MakeTop(ctx2, "B", Vec3(4, 0.5f, 0), {.kinematic = true});
  a->Init(nullptr);
  b->Init(nullptr);
  engine::SceneObject* target = ctx2.world.CreateObject("Target");
  Vec3 mid;
  a->Throw(target->GetTransform(), 0, mid);  // kinematic: still "blowing away" until at rest
  ASSERT_TRUE(a->IsBlowingAway());
  for (int i = 0; i < 40; ++i) {
    a->GetTransform().Translate(Vec3(0.1f, 0, 0));
    b->GetTransform().Translate(Vec3(-0.1f, 0, 0));
    ctx2.physics->Step(0.02f);  // physics only, so the flag is not cleared by the frame
  }
  // Being blown away silences only the top's own side; its opponent still gets the fight from the
  // same contact.
  EXPECT_EQ(a->fights, 0);
  EXPECT_EQ(b->fights, 1);
}

}  // namespace
}  // namespace SpinningTop
