// Bridges and what stands on them: placement and stretching, walls smashed by a stronger top
// that pays for them, enemies knocked off or recoiling from a weaker one.
#include <optional>
#include <vector>

#include "CourseTestWorld.h"
#include "content/TemplateNames.h"
#include "course/Enemy.h"
#include "course/StageBridge.h"
#include "course/StageMaterialGenerator.h"
#include "course/StageSection.h"
#include "course/Wall.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/text/RichTextLabel.h"
#include "motion/ObjectPopup.h"
#include "settings/StepDataTable.h"
#include "tops/SpinningTopGrowth.h"
#include "tops/SpinningTopScaler.h"
#include "ui/UIFollowUpLabel.h"
#include "ui/UIFollowUpLabelManager.h"

namespace course_test {
namespace {
using engine::Vec3;
using BridgePasser = GameDefine::BridgePasser;
using BridgeType = StageSettings::BridgeData::BridgeType;

// Builds bridges from hand-written data, sends tops into the walls and enemies on them and checks
// layout, breaking, payment and recoil. The data helpers describe a bridge, which MakeBridge turns
// into a free-standing one and MakeSection into part of a section that can take materials back. A
// growing top decides by its level and pays from its stock, while the plain fake ones follow their
// `available` flag. The step table has to be set before enemies are made, as they take their size
// from it, and the enemy tests add a camera and labels on top.
StageSettings::BridgeData WallBridge(std::vector<int> steps, float spacing,
                                     BridgePasser passer = BridgePasser::Player) {
  StageSettings::BridgeData data;
  data.m_Type = BridgeType::Wall;
  data.m_BridgePasser = passer;
  data.m_WallTemplate = std::string(content::kWallTemplate);
  data.m_WallInstanceInterval = spacing;
  data.m_WallStepList = std::move(steps);
  return data;
}

// Unlike the wall helper this leaves the passer at the data's default, so a test must not count on
// the start gate being open to its top.
StageSettings::BridgeData EnemyBridge(std::vector<int> levels, float spacing) {
  StageSettings::BridgeData data;
  data.m_Type = BridgeType::Enemy;
  data.m_EnemyTemplate = std::string(content::kEnemyTemplate);
  data.m_EnemyInstanceInterval = spacing;
  data.m_EnemyLevelList = std::move(levels);
  return data;
}

// A top that grows and pays like the racers do: it may break an obstacle only when its level is
// strictly above the obstacle's, and pays the obstacle's cumulative stock back into its section.
class GrowingTop : public FakeAcquirer, public SpinningTop::SpinningTopGrowth {
 public:
  // Sets level and stock separately, with nothing here to make them agree. Pass a stock that fits
  // the level: with this table level 2 begins at 4 and level 3 at 9.
  void SetLevel(int level, int stock) {
    m_CurrentStep = level;
    SetTotalMaterialNum(stock);
  }
  int Level() const { return m_CurrentStep; }
  // The base call is there for its record of checks; its answer is dropped and the level decides.
  // At level 3 a level-2 wall may be broken, a level-3 one may not.
  bool IsStageWallBreakAvailable(IBreakableObstacle& wall) override {
    FakeAcquirer::IsStageWallBreakAvailable(wall);
    return m_CurrentStep > wall.DestructibleStep();
  }
  // The cost handed to the callback is what gets laid out again, so the stock lost and the
  // materials returned stay equal. For a level-2 wall that is 4.
  void OnStageWallBreakAcquisition(IBreakableObstacle& wall) override {
    FakeAcquirer::OnStageWallBreakAcquisition(wall);
    GrowthSpend(wall.DestructibleStep(), nullptr,
                [&](int cost) { wall.MaterialRePopInSection(BridgePasser::Player, cost); });
  }
};

class ObstacleTest : public CourseWorld {
 protected:
  void SetUp() override {
    CourseWorld::SetUp();
    // Levels 1-4 costing 1, 3, 5, 7.
    steps = world.CreateObject("StepDataTable")->AddComponent<StepDataTable>();
    // Kept from loading the shipped table over this one.
    steps->SetEnabled(false);
    StepDataTable::Table table;
    const float sizes[] = {1.0f, 1.2f, 1.5f, 1.8f};
    // The costs add up to 1, 4, 9 and 16, which the stocks in the wall test rely on. `sizes`
    // counts from zero, so level 3 takes the third entry, 1.5.
    for (int level = 1; level <= 4; ++level)
      table.Elements.push_back({level, 2 * level - 1, sizes[level - 1]});
    steps->SetTable(std::move(table));
  }

  // The offsets go in before Init and Create, so that the layout uses them instead of the
  // template's. The bridge gets no section (null), so a test in which materials are paid back
  // needs MakeSection.
  StageBridge* MakeBridge(const StageSettings::BridgeData& data, float startOffset,
                          float endOffset) {
    engine::SceneObject* object = engine::Templates::Instantiate(content::kBridgeTemplate);
    auto* bridge = object->GetComponent<StageBridge>();
    bridge->m_MaterialInstanceStartPointOffset = startOffset;
    bridge->m_MaterialInstanceEndPointOffset = endOffset;
    bridge->Init(data, nullptr);
    bridge->Create();
    return bridge;
  }

  // A section built from the shipped template whose left bridge carries `bridge`.
  StageSection* MakeSection(const StageSettings::BridgeData& bridge, int playerMaterials) {
    engine::SceneObject* object = engine::Templates::Instantiate(content::kSectionTemplate);
    auto* section = object->GetComponent<StageSection>();
    StageSettings::SectionData data;
    // The first count is the player's, the one Materials reads back; the other racer gets none.
    data.m_MaterialInstanceNumList = {playerMaterials, 0};
    data.m_BridgeDataList = {bridge};
    section->Create(data, true);
    return section;
  }

  // Counts the player's materials only; a section with no entry for the player counts as 0.
  static int Materials(const StageSection& section) {
    const auto& lists = section.m_StageMaterialGenerator->StageMaterialListDic();
    auto it = lists.find(BridgePasser::Player);
    return it == lists.end() ? 0 : static_cast<int>(it->second.size());
  }

  GrowingTop* MakeGrowingTop(const Vec3& pos) {
    engine::SceneObject* top = world.CreateObject("GrowingTop");
    top->GetTransform().SetPosition(pos);
    // Without gravity the top stays at the height and distance the test chose while the steps run.
    top->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    top->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    return top->AddComponent<GrowingTop>();
  }

  StepDataTable* steps = nullptr;
};

TEST_F(ObstacleTest, ObstaclesAreSpacedAlongTheBridgeAndSetItsLength) {
  struct Case {
    std::vector<int> steps;
    float spacing, start, end;
    std::vector<float> offsets;
    float length;
  };
  // The first object stands at the start offset and each next one a spacing further. The length
  // runs to the last object plus the end offset: 1 + 2 * 4 + 2 = 15. With no objects just the two
  // offsets remain, 1 + 2 = 3, and a single object makes the spacing irrelevant.
  const Case cases[] = {
      {{2, 3, 5}, 4, 1, 2, {1, 5, 9}, 15},
      {{}, 4, 1, 2, {}, 3},
      {{7}, 0, 0.5f, 0, {0.5f}, 0.5f},
  };
  for (const Case& c : cases) {
    StageBridge* bridge = MakeBridge(WallBridge(c.steps, c.spacing), c.start, c.end);
    EXPECT_FLOAT_EQ(bridge->Length(), c.length);
    // Has to stop the test on a mismatch, because the loop below indexes both lists by the same
    // `i`.
    ASSERT_EQ(bridge->ObjectList().size(), c.offsets.size());
    // Offsets are measured from the start point, not from the bridge's own origin.
    const float base = bridge->m_MaterialInstanceStartPoint->Position().z;
    for (size_t i = 0; i < c.offsets.size(); ++i) {
      IBridgeObject* object = bridge->ObjectList()[i];
      EXPECT_FLOAT_EQ(object->SceneObject().GetTransform().Position().z - base, c.offsets[i]);
      EXPECT_EQ(object->DestructibleStep(), c.steps[i]);
    }
    for (engine::Transform* target : bridge->m_LengthTargetList)
      EXPECT_FLOAT_EQ(target->LocalScale().z, c.length);
  }
}

TEST_F(ObstacleTest, StretchingMovesTheEndGateButKeepsTheOwnLength) {
  StageBridge* bridge = MakeBridge(WallBridge({2, 3, 5}, 4), 1, 2);
  // Longer than the bridge's own 15: the scaled parts follow the new value while Length() goes on
  // reporting the old one.
  bridge->SetLength(20);
  EXPECT_FLOAT_EQ(bridge->Length(), 15);
  for (engine::Transform* target : bridge->m_LengthTargetList)
    EXPECT_FLOAT_EQ(target->LocalScale().z, 20);
  engine::Transform& gate = bridge->m_EndGate->GetTransform();
  // The gate's origin lies half its depth before the end, so its far face is flush with it. A gate
  // 1 deep would stand at 19.5.
  EXPECT_FLOAT_EQ(gate.Position().z,
                  bridge->GetTransform().Position().z + 20 - 0.5f * gate.LocalScale().z);
}

TEST_F(ObstacleTest, WallFallsOnlyToAStrictlyHigherLevelWhichPaysItsCumulativeStock) {
  StageSection* section = MakeSection(WallBridge({2, 3}, 6), 4);
  StageBridge* bridge = section->BridgeList().at(0);
  auto* first = dynamic_cast<Wall*>(bridge->ObjectList()[0]);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(bridge->GetCurrentLeadObjectDestructibleStep(), std::optional<int>(2));
  EXPECT_EQ(Materials(*section), 4);

  // Just in front of the wall, inside its break area, not touching it.
  const Vec3 wallPos = first->GetTransform().Position();
  GrowingTop* top = MakeGrowingTop({wallPos.x, 1, wallPos.z - 0.4f});
  top->SetLevel(2, 5);
  Step(5);
  // Shows that the wall did ask and was refused (2 is not above 2); a top out of reach would leave
  // it standing too.
  EXPECT_GT(top->checks, 0);
  EXPECT_FALSE(first->IsDestroyed());
  EXPECT_TRUE(first->Owner().ActiveSelf());

  // Level 3 with a stock of 9 smashes the level-2 wall and pays 1 + 3.
  top->SetLevel(3, 9);
  // One step is enough although the top has not moved: the wall asks again while the top stays
  // inside, not just when it enters.
  Step();
  EXPECT_EQ(top->acquisitions, 1);
  EXPECT_EQ(top->acquiredFrame, world.GetTime().FrameCount());
  EXPECT_TRUE(first->IsDestroyed());
  EXPECT_FALSE(first->Owner().ActiveSelf());
  // 9 - 4 leaves 5. Levels 1 and 2 take 1 + 3 of that, so the top drops to level 2 with 1 over.
  EXPECT_EQ(top->TotalMaterialNum(), 5);
  EXPECT_EQ(top->Level(), 2);
  EXPECT_EQ(top->CurrentThisStepMaterialNum(), 1);
  // The four spent materials lie in the wall's section again.
  EXPECT_EQ(Materials(*section), 8);
  EXPECT_EQ(bridge->GetCurrentLeadObjectDestructibleStep(), std::optional<int>(3));

  // Nothing more may be acquired: the first wall is gone, and the top, now level 2, is not above
  // the level-3 wall.
  Step(3);
  EXPECT_EQ(top->acquisitions, 1);
}

TEST_F(ObstacleTest, LeadStepRunsOutWhenEveryWallFell) {
  StageBridge* bridge = MakeBridge(WallBridge({2, 3}, 4), 1, 1);
  for (IBridgeObject* object : bridge->ObjectList()) {
    const Vec3 pos = object->SceneObject().GetTransform().Position();
    // Each wall gets a top of its own, so every count of acquisitions starts from zero and belongs
    // to one wall.
    FakeAcquirer* top = MakeTop({pos.x, 1, pos.z - 0.4f}, 0.3f);
    top->available = true;
    Step(2);
    EXPECT_EQ(top->acquisitions, 1);
    // Taken out before the next top is made, which leaves one active top at a time.
    top->Owner().SetActive(false);
  }
  EXPECT_EQ(bridge->GetCurrentLeadObjectDestructibleStep(), std::nullopt);
  EXPECT_EQ(MakeBridge(WallBridge({}, 4), 1, 1)->GetCurrentLeadObjectDestructibleStep(),
            std::nullopt);
}

class EnemyTest : public ObstacleTest {
 protected:
  void SetUp() override {
    ObstacleTest::SetUp();
    // The label needs two texts, as the tests read both entries: the first stays empty and the
    // second shows the level.
    engine::Templates::Register("Test/Label", [](engine::World& w) {
      engine::SceneObject* root = w.CreateObject("Label");
      auto* label = root->AddComponent<UIFollowUpLabel>();
      for (int i = 0; i < 2; ++i)
        label->m_TextList.emplace_back(
            w.CreateObject("Text", &root->GetTransform())->AddComponent<engine::RichTextLabel>());
      return root;
    });
    engine::SceneObject* cameraObject = world.CreateObject("Camera");
    cameraObject->GetTransform().SetPosition({0, 10, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    engine::SceneObject* labelsObject = world.CreateObject("Labels");
    // Stays open until SetUp returns, so the manager is added and both its fields are filled
    // inside it.
    engine::BuildScope scope(world);
    labels = labelsObject->AddComponent<UIFollowUpLabelManager>();
    labels->m_UiFollowUpLabelTemplate = "Test/Label";
    labels->m_Camera.Reset(camera);
  }

  // Makes a new bridge with a single enemy on each call. ASSERT cannot be used in a function that
  // returns a value, so a failed cast is reported and null is returned.
  Enemy* MakeEnemy(int level) {
    StageBridge* bridge = MakeBridge(EnemyBridge({level}, 4), 3, 3);
    auto* enemy = dynamic_cast<Enemy*>(bridge->ObjectList().at(0));
    EXPECT_NE(enemy, nullptr);
    return enemy;
  }

  UIFollowUpLabelManager* labels = nullptr;
};

TEST_F(EnemyTest, TakesALabelAndItsLevelSize) {
  Enemy* enemy = MakeEnemy(3);
  UIFollowUpLabel* label = enemy->UiLevelLabel();
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->IsFollowUpActive());
  EXPECT_EQ(label->m_TextList[0]->Text(), "");
  EXPECT_EQ(label->m_TextList[1]->Text(), "Lv.3");
  EXPECT_EQ(label->Target(), enemy->m_LevelLabelPoint);
  EXPECT_FLOAT_EQ(enemy->m_Scaler->SizeMagnification(), 1.5f);
  // A level missing from the table keeps the template size.
  EXPECT_EQ(MakeEnemy(9)->m_Scaler->m_Target->LocalScale(), Vec3(1));
}

TEST_F(EnemyTest, KnockedOffByAStrongerTopGivesItsLabelBackAndGoesWhenItsFlightEnds) {
  Enemy* enemy = MakeEnemy(3);
  // Fetched before the hit, because the enemy no longer hands out its label afterwards and the
  // test still has to see it switched off.
  UIFollowUpLabel* label = enemy->UiLevelLabel();
  const Vec3 pos = enemy->m_EffectPlayPoint->Position();
  FakeAcquirer* top = MakeTop({pos.x, pos.y, pos.z - 1.2f}, 0.3f);
  top->available = true;
  Step(2);
  EXPECT_EQ(top->acquisitions, 1);
  EXPECT_TRUE(enemy->IsDestroyed());
  EXPECT_FALSE(label->Owner().ActiveSelf());
  EXPECT_EQ(enemy->UiLevelLabel(), nullptr);
  // The solid part goes at once, while the enemy itself stays for its flight.
  EXPECT_FALSE(enemy->m_BlockArea->ActiveSelf());
  EXPECT_TRUE(enemy->m_BlowOffStaging->IsPopup());
  // Flying, still there; gone on the first frame after the flight.
  EXPECT_TRUE(enemy->Owner().ActiveSelf());
  while (enemy->m_BlowOffStaging->IsPopup() && world.GetTime().FrameCount() < 200) Step();
  // The flight is over but the enemy is still active, since it goes one frame later. A flight that
  // never ended would leave the loop at frame 200 and fail the check after the next step.
  EXPECT_TRUE(enemy->Owner().ActiveSelf());
  Step();
  EXPECT_FALSE(enemy->Owner().ActiveSelf());
  EXPECT_EQ(top->acquisitions, 1);
}

TEST_F(EnemyTest, AWeakerTopIsStoppedAndMakesItRecoilOnce) {
  Enemy* enemy = MakeEnemy(3);
  const Vec3 pos = enemy->m_EffectPlayPoint->Position();
  // Past the bridge's start gate, which is closed to everyone here.
  FakeAcquirer* top = MakeTop({pos.x, pos.y, pos.z - 2}, 0.3f);
  auto* body = top->Owner().GetComponent<engine::Rigidbody>();
  // Heads straight for the enemy along +z, with `available` not set, so it may not knock the enemy
  // off.
  body->SetVelocity({0, 0, 4});
  bool recoiled = false;
  int recoilStarts = 0;
  for (int i = 0; i < 60; ++i) {
    Step();
    const bool now = enemy->m_KnockBackStaging->IsPopup();
    // Counts changes from still to recoiling, not the steps spent recoiling: still, recoiling,
    // recoiling, still is one start. `recoiled` holds the state of the step before.
    if (now && !recoiled) ++recoilStarts;
    recoiled = now;
  }
  EXPECT_EQ(recoilStarts, 1);
  EXPECT_FALSE(enemy->IsDestroyed());
  EXPECT_EQ(top->acquisitions, 0);
  // Asked on entering and on every step inside.
  EXPECT_GT(top->checks, 5);
  // The solid part kept it out.
  EXPECT_LT(top->GetTransform().Position().z, pos.z - 0.7f);
}

}  // namespace
}  // namespace course_test
