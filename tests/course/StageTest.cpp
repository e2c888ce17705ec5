// The stage as a whole: racers placed and started, sections end to end, the goal behind them,
// bridge gates that only the owner passes, and the goal deciding the winner once.
#include <vector>

#include "CourseTestWorld.h"
#include "content/TemplateNames.h"
#include "course/Stage.h"
#include "course/StageBridge.h"
#include "course/StageCommonMaterial.h"
#include "course/StageMaterial.h"
#include "course/StageMaterialGenerator.h"
#include "course/StageSection.h"
#include "course/StageSectionGoal.h"
#include "course/StageSectionGoalArea.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "settings/StageSettingsDataList.h"
#include "settings/StepDataTable.h"

namespace course_test {
namespace {
using engine::Vec3;
using BridgePasser = GameDefine::BridgePasser;

// Every wall has step 1, because these tests care about how many walls there are and not how
// strong they are. With 0 walls the list is empty and the spacing adds nothing.
StageSettings::BridgeData WallBridge(BridgePasser passer, int walls, float spacing) {
  StageSettings::BridgeData data;
  data.m_Type = StageSettings::BridgeData::BridgeType::Wall;
  data.m_BridgePasser = passer;
  data.m_WallTemplate = std::string(content::kWallTemplate);
  data.m_WallInstanceInterval = spacing;
  data.m_WallStepList.assign(static_cast<size_t>(walls), 1);
  return data;
}

// Counts what enters the trigger it sits beside.
class EnterProbe : public engine::Behaviour {
 public:
  // Counts any collider, whether or not its object carries a top, which is what sets it apart from
  // the goal area's own event.
  int enters = 0;
  void OnTriggerEnter(engine::Collider&) override { ++enters; }
};

class StageTest : public CourseWorld {
 protected:
  // The fake racers have to be registered before a test calls Create, since Settings names their
  // templates.
  void SetUp() override {
    CourseWorld::SetUp();
    RegisterFakeTopTemplates();
    stage = content::AddStage(*world.CreateObject("Stage"));
  }

  // The stage stands at the origin, so the two offsets are also the racers' world positions: 3 to
  // either side, 5 into the course.
  StageSettings::StageSettingsData Settings(std::vector<StageSettings::SectionData> sections) {
    StageSettings::StageSettingsData data;
    data.m_PlayerData.m_PlayerTemplate = "Test/PlayerTop";
    data.m_PlayerData.m_InstancePosOffset = {-3, 1, 5};
    data.m_Com1Data.m_ComTemplate = "Test/ComTop";
    data.m_Com1Data.m_InstancePosOffset = {3, 1, 5};
    data.m_SectionDataList = std::move(sections);
    return data;
  }

  // The cast is unchecked and holds because both racer templates in Settings are the fake ones.
  // `at` throws if the racer was not created.
  FakeTop* Top(BridgePasser passer) {
    return static_cast<FakeTop*>(stage->SpinningTopDic().at(passer));
  }

  Stage* stage = nullptr;
};

TEST_F(StageTest, SectionsFollowEachOtherAndTheGoalClosesTheCourse) {
  // Floors of 10 and bridges without end room, so a bridge is as long as its walls' spacing.
  engine::Templates::Register("Test/Bridge", [](engine::World&) {
    // Takes the shipped bridge and removes its end room before it is built, leaving a length of
    // wall count * spacing.
    engine::SceneObject* bridge = engine::Templates::Instantiate(content::kBridgeTemplate);
    bridge->GetComponent<StageBridge>()->m_MaterialInstanceStartPointOffset = 0;
    bridge->GetComponent<StageBridge>()->m_MaterialInstanceEndPointOffset = 0;
    return bridge;
  });
  engine::Templates::Register("Test/Section", [](engine::World&) {
    engine::SceneObject* root = engine::Templates::Instantiate(content::kSectionTemplate);
    auto* section = root->GetComponent<StageSection>();
    section->m_Floor->SetLocalScale({1, 1, 10});
    // The section builds its bridges from this name, so the shortened bridge reaches the course
    // through the section template.
    section->m_BridgeTemplate = "Test/Bridge";
    return root;
  });
  stage->m_StageSectionTemplate = "Test/Section";

  std::vector<StageSettings::SectionData> sections(3);
  // The longer of the two counts: 3 walls at 2 make 6, the computer's single wall makes 2.
  sections[0].m_BridgeDataList = {WallBridge(BridgePasser::Player, 3, 2),
                                  WallBridge(BridgePasser::Com1, 1, 2)};
  sections[2].m_BridgeDataList = {WallBridge(BridgePasser::Player, 2, 2)};
  stage->Create(Settings(sections));

  ASSERT_EQ(stage->StageSectionList().size(), 3u);
  // The first section is 10 of floor plus 6 of bridge and ends at 16. The second has no bridges
  // and adds its floor, giving 26.
  const float starts[] = {0, 16, 26};
  for (size_t i = 0; i < 3; ++i) {
    StageSection* section = stage->StageSectionList()[i];
    EXPECT_FLOAT_EQ(section->GetTransform().Position().z, starts[i]);
    EXPECT_EQ(section->m_StartCollider->ActiveSelf(), i == 0);
    EXPECT_EQ(section->Stage(), stage);
  }
  ASSERT_NE(stage->StageSectionGoal(), nullptr);
  // The last section adds 10 of floor and 2 * 2 of bridge to 26.
  EXPECT_FLOAT_EQ(stage->StageSectionGoal()->GetTransform().Position().z, 40);
  EXPECT_FALSE(stage->StageSectionGoal()->IsGoal());
}

TEST_F(StageTest, GoalWithoutSectionsStandsAtTheStart) {
  stage->Create(Settings({}));
  EXPECT_TRUE(stage->StageSectionList().empty());
  ASSERT_NE(stage->StageSectionGoal(), nullptr);
  EXPECT_FLOAT_EQ(stage->StageSectionGoal()->GetTransform().Position().z, 0);
}

TEST_F(StageTest, RacersArePlacedInitialisedAndStartedPlayerFirst) {
  stage->Create(Settings({}));
  ASSERT_EQ(stage->SpinningTopDic().size(), 2u);
  // The racers are visited in this dictionary's order, so the player being its first entry is what
  // puts the player first.
  EXPECT_EQ(stage->SpinningTopDic().begin()->first, BridgePasser::Player);
  for (BridgePasser passer : {BridgePasser::Player, BridgePasser::Com1}) {
    FakeTop* top = Top(passer);
    EXPECT_EQ(top->inits, 1);
    EXPECT_EQ(top->Stage(), stage);
    EXPECT_EQ(top->GetTransform().Parent(), &stage->GetTransform());
  }
  EXPECT_EQ(Top(BridgePasser::Player)->GetTransform().Position(), Vec3(-3, 1, 5));
  EXPECT_EQ(Top(BridgePasser::Com1)->GetTransform().Position(), Vec3(3, 1, 5));
  stage->SetActiveSpinnings(true);
  stage->SetActiveSpinnings(false);
  // Comparing the whole list also catches a call passed on twice or in the wrong order.
  EXPECT_EQ(Top(BridgePasser::Player)->activeCalls, (std::vector<bool>{true, false}));
  EXPECT_EQ(Top(BridgePasser::Com1)->activeCalls, (std::vector<bool>{true, false}));
}

// Both tops drive straight at a bridge for a second: only its owner gets through the gate.
TEST_F(StageTest, GatesLetOnlyTheOwnerThrough) {
  StageSettings::SectionData section;
  // Without walls the gate is the only thing on a bridge that can stop a top.
  section.m_BridgeDataList = {WallBridge(BridgePasser::Player, 0, 0),
                              WallBridge(BridgePasser::Com1, 0, 0)};
  stage->Create(Settings({section}));
  StageSection* first = stage->StageSectionList().at(0);
  // Both bridges start at the same z, so the first one's position serves for all four cases.
  const float gateZ = first->BridgeList()[0]->GetTransform().Position().z;
  struct Case {
    BridgePasser racer, bridge;
    bool passes;
  };
  const Case cases[] = {
      {BridgePasser::Player, BridgePasser::Player, true},
      {BridgePasser::Com1, BridgePasser::Player, false},
      {BridgePasser::Player, BridgePasser::Com1, false},
      {BridgePasser::Com1, BridgePasser::Com1, true},
  };
  for (const Case& c : cases) {
    FakeTop* top = Top(c.racer);
    FakeTop* other =
        Top(c.racer == BridgePasser::Player ? BridgePasser::Com1 : BridgePasser::Player);
    // The idle racer is parked far behind the course and stopped, so the two tops cannot push each
    // other.
    other->GetTransform().SetPosition({0, 1, -20});
    other->m_Rigid->SetVelocity(Vec3(0));
    const Vec3 start = *first->GetBridgeStartPoint(c.bridge) + Vec3(0, 1, -2);
    top->GetTransform().SetPosition(start);
    // At speed 5 from 2 in front of the gate, a second takes an unhindered top about 3 past it.
    // The margin of 1 below tells a real passage from one that is merely touching the gate.
    top->m_Rigid->SetVelocity({0, 0, 5});
    Step(50);
    const float z = top->GetTransform().Position().z;
    if (c.passes)
      EXPECT_GT(z, gateZ + 1) << static_cast<int>(c.racer) << " on " << static_cast<int>(c.bridge);
    else
      EXPECT_LT(z, gateZ) << static_cast<int>(c.racer) << " on " << static_cast<int>(c.bridge);
    // Moved away and stopped at the end of the case, so no leftover speed is carried into the next
    // one.
    top->GetTransform().SetPosition({0, 1, -20});
    top->m_Rigid->SetVelocity(Vec3(0));
  }
}

TEST_F(StageTest, FirstTopIntoTheGoalAreaWins) {
  stage->Create(Settings({}));
  StageSectionGoal* goal = stage->StageSectionGoal();
  const Vec3 area = goal->m_GoalArea->GetTransform().Position();
  FakeTop* player = Top(BridgePasser::Player);
  FakeTop* com = Top(BridgePasser::Com1);
  // Kept off the course so that it cannot reach the goal before its turn.
  com->GetTransform().SetPosition({3, 1, -10});

  // A collider on a child of the top reaches into the area while the top itself stays out: the
  // child's own object carries no top, so nothing is decided.
  player->GetTransform().SetPosition(area - Vec3(0, 0, 5));
  engine::SceneObject* part = world.CreateObject("Part", &player->GetTransform());
  // 5 ahead of the top, which itself stands 5 short of the area, puts the part in the area's
  // middle.
  part->GetTransform().SetLocalPosition({0, 0, 5});
  part->AddComponent<engine::BoxCollider>()->SetSize(Vec3(0.4f));
  int hits = 0;
  goal->m_GoalArea->OnHitEvent.Add([&](SpinningTop::SpinningTopBase&) { ++hits; });
  auto* probe = goal->m_GoalArea->Owner().AddComponent<EnterProbe>();
  Step(3);
  // Proves that the part did enter the trigger. Without this the two checks below would also pass
  // if no contact had taken place.
  EXPECT_EQ(probe->enters, 1);
  EXPECT_FALSE(goal->IsGoal());
  EXPECT_EQ(goal->GoalSpinningTop(), nullptr);
  // The part is switched off before the player moves on, so from here on the player can enter the
  // area only with its own collider.
  part->SetActive(false);
  player->GetTransform().SetPosition({-3, 1, -10});
  Step();

  // The computer gets a step of its own inside the area before the player follows. The two stand 4
  // apart, so they do not collide.
  com->GetTransform().SetPosition(area + Vec3(2, 0, 0));
  Step();
  player->GetTransform().SetPosition(area + Vec3(-2, 0, 0));
  Step(3);
  EXPECT_TRUE(goal->IsGoal());
  EXPECT_EQ(goal->GoalSpinningTop(), com);
  // The area reports both arrivals, and it is the goal that keeps the first and ignores the
  // second.
  EXPECT_EQ(hits, 2);
}

TEST_F(StageTest, TopsArrivingInTheSameStepLeaveOneWinner) {
  stage->Create(Settings({}));
  StageSectionGoal* goal = stage->StageSectionGoal();
  int hits = 0;
  goal->m_GoalArea->OnHitEvent.Add([&](SpinningTop::SpinningTopBase&) { ++hits; });
  const Vec3 area = goal->m_GoalArea->GetTransform().Position();
  Top(BridgePasser::Player)->GetTransform().SetPosition(area + Vec3(-2, 0, 0));
  Top(BridgePasser::Com1)->GetTransform().SetPosition(area + Vec3(2, 0, 0));
  Step(3);
  // Both arrivals are reported in spite of the tie. Which top wins is left open, because that
  // depends on the order in which the contacts are handled.
  EXPECT_EQ(hits, 2);
  ASSERT_TRUE(goal->IsGoal());
  SpinningTop::SpinningTopBase* winner = goal->GoalSpinningTop();
  ASSERT_NE(winner, nullptr);
  // Both leave the area so that the player's return below counts as a new entry. If the computer
  // had won, that entry would be the one trying to replace it.
  Top(BridgePasser::Player)->GetTransform().SetPosition({-3, 1, -10});
  Top(BridgePasser::Com1)->GetTransform().SetPosition({3, 1, -10});
  Step(2);
  Top(BridgePasser::Player)->GetTransform().SetPosition(area);
  Step(2);
  EXPECT_EQ(goal->GoalSpinningTop(), winner);
}

}  // namespace
}  // namespace course_test

namespace course_test {
namespace {

// Every shipped stage builds without a complaint into a course a top can roll on: floors and
// bridge decks hold a ball dropped on them.
TEST_F(StageTest, ShippedStagesBuildCoursesThatHoldATop) {
  // The shipped stages name the real racer templates. Pointing those names at the fakes lets the
  // course be built without real tops.
  engine::Templates::Register(std::string(content::kPlayerTopTemplate), [](engine::World&) {
    return engine::Templates::Instantiate("Test/PlayerTop");
  });
  engine::Templates::Register(std::string(content::kComTopTemplate), [](engine::World&) {
    return engine::Templates::Instantiate("Test/ComTop");
  });
  const auto stages = StageSettings::StageSettingsDataList::Shipped();
  ASSERT_TRUE(stages);
  ASSERT_GT(stages->StageMax(), 0);
  for (int id = 1; id <= stages->StageMax(); ++id) {
    const StageSettings::StageSettingsData* data = nullptr;
    ASSERT_TRUE(stages->TryGetStageSettingsData(id, data));
    Stage* built = content::AddStage(*world.CreateObject("ShippedStage"));
    built->Create(*data);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << "stage " << id;
    ASSERT_EQ(built->StageSectionList().size(), data->SectionDataList().size());

    std::vector<engine::SceneObject*> balls;
    std::vector<Vec3> drops;
    // Where the next section is expected to begin. It is taken from the end of the section before,
    // since Length is a position on the course.
    float z = 0;
    for (StageSection* section : built->StageSectionList()) {
      EXPECT_FLOAT_EQ(section->GetTransform().Position().z, z) << "stage " << id;
      // One unit above the middle of the floor. Each bridge gets a ball as well, 1.5 along its
      // deck and so still near its start.
      drops.push_back(section->GetTransform().Position() +
                      Vec3(0, 1, section->m_Floor->LocalScale().z * 0.5f));
      for (StageBridge* bridge : section->BridgeList())
        drops.push_back(bridge->GetTransform().Position() + Vec3(0, 1, 1.5f));
      z = section->Length();
    }
    EXPECT_FLOAT_EQ(built->StageSectionGoal()->GetTransform().Position().z, z);
    for (const Vec3& drop : drops) {
      // The balls are created after the whole course has been measured, and they all fall during
      // the same steps.
      engine::SceneObject* ball = world.CreateObject("Ball");
      ball->GetTransform().SetPosition(drop);
      ball->AddComponent<engine::Rigidbody>();
      ball->AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
      balls.push_back(ball);
    }
    Step(60);
    // A ball at rest has its centre one radius, 0.4, above a surface at y = 0. One that fell
    // through or landed on something higher misses the tolerance.
    for (size_t i = 0; i < balls.size(); ++i)
      EXPECT_NEAR(balls[i]->GetTransform().Position().y, 0.4f, 0.05f)
          << "stage " << id << " drop " << i;
    // The next stage is built in the same place, so the balls and this course have to go first.
    // The step runs before the next build begins.
    for (engine::SceneObject* ball : balls) world.Destroy(ball);
    world.Destroy(&built->Owner());
    Step();
  }
}

// Racer materials only lie on free grid points and a lost fight scatters at most the stock of the
// highest level, so pools that large from the build never grow in a race. Those made ahead come
// out like the ones made on the spot.
TEST_F(StageTest, MaterialPoolsHoldTheMostARaceHasOut) {
  // The table has to be in the world before Create, because the build sizes the pool of common
  // materials from it.
  auto* steps = world.CreateObject("Tables")->AddComponent<StepDataTable>();
  steps->SetTable({{{1, 1, 1.0f}, {2, 2, 1.1f}, {3, 4, 1.2f}}});
  // The sum of the three levels' costs, 1 + 2 + 4.
  const size_t highestStock = 7;
  std::vector<StageSettings::SectionData> sections(2);
  // The build lays out 3 + 2 + 1 + 0 = 6 materials in total, which is the number of active ones
  // expected below.
  sections[0].m_MaterialInstanceNumList = {3, 2};
  sections[1].m_MaterialInstanceNumList = {1, 0};
  stage->Create(Settings(sections));

  auto* pool = materials->MaterialPool();
  auto* commons = materials->CommonMaterialPool();
  size_t points = 0;
  for (StageSection* section : stage->StageSectionList())
    points += static_cast<size_t>(section->m_StageMaterialGenerator->MaxInstanceNum());
  // More grid points than materials laid out, otherwise there would be no spare ones whose
  // preparation could be checked.
  ASSERT_GT(points, 6u);
  EXPECT_EQ(pool->List().size(), points);
  EXPECT_EQ(pool->ActiveList().size(), 6u);
  EXPECT_EQ(commons->List().size(), highestStock);
  for (StageCommonMaterial* m : commons->List()) {
    EXPECT_FALSE(m->Owner().ActiveSelf());
    // Spare ones have their collider off as well as their object, so taking one from the pool has
    // to switch both back on.
    EXPECT_FALSE(m->m_Collider->Enabled());
  }
  // Scale and height are noted from a material the build itself placed, before the spare ones come
  // into use, and serve as the model for them.
  const Vec3 builtScale = pool->ActiveList().front()->GetTransform().LossyScale();
  const float builtHeight = pool->ActiveList().front()->GetTransform().Position().y;

  // Every point taken, one racer material at a time.
  for (size_t i = 0; i < points; ++i)
    for (StageSection* section : stage->StageSectionList())
      section->MaterialRePop(BridgePasser::Player, 1);
  // The loop asks every section as many times as the whole course has points, more than one
  // section can hold. Requests that find no free point must add nothing, so the count stops
  // exactly at the number of points.
  EXPECT_EQ(pool->ActiveList().size(), points);
  EXPECT_EQ(pool->List().size(), points);
  for (StageMaterial* m : pool->List()) {
    EXPECT_TRUE(m->Owner().ActiveSelf());
    EXPECT_TRUE(m->m_Collider->Enabled());
    EXPECT_EQ(m->GetTransform().LossyScale(), builtScale);
    EXPECT_FLOAT_EQ(m->GetTransform().Position().y, builtHeight);
  }

  std::vector<StageCommonMaterial*> scattered;
  // Runs one past the stock: 7 come from the prepared ones and the eighth has to be created.
  for (size_t i = 0; i <= highestStock; ++i) {
    StageCommonMaterial* m = nullptr;
    ASSERT_TRUE(materials->TryGetCommonMaterial(m));
    scattered.push_back(m);
  }
  // Only the one past the highest stock is new; it looks as the ones made ahead.
  EXPECT_EQ(commons->List().size(), highestStock + 1);
  for (StageCommonMaterial* m : scattered) {
    EXPECT_TRUE(m->Owner().ActiveSelf());
    EXPECT_TRUE(m->m_Collider->Enabled());
    // The last one taken is the one created on demand, so the prepared ones are compared with it.
    EXPECT_EQ(m->GetTransform().LossyScale(), scattered.back()->GetTransform().LossyScale());
  }
}

// A level table with an absurd stock must not make the build create that many objects.
TEST_F(StageTest, PreparedCommonMaterialsAreBounded) {
  auto* steps = world.CreateObject("Tables")->AddComponent<StepDataTable>();
  // The total of 2,000,000,001 still fits a 32-bit int, so it is the limit on preparation that is
  // tested here and not an overflow.
  steps->SetTable({{{1, 1, 1.0f}, {2, 2000000000, 1.1f}}});
  stage->Create(Settings({}));
  EXPECT_EQ(materials->CommonMaterialPool()->List().size(),
            static_cast<size_t>(StageMaterialManager::kMaxPrepared));
  // Without sections there are no grid points, so nothing is prepared for the racers' own
  // materials.
  EXPECT_TRUE(materials->MaterialPool()->List().empty());
}

}  // namespace
}  // namespace course_test
