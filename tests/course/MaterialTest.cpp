// The material grid of a section, its pools, and picking materials up through the acquirers.
#include <algorithm>
#include <map>
#include <vector>

#include "CourseTestWorld.h"
#include "course/StageCommonMaterial.h"
#include "course/StageMaterial.h"
#include "course/StageMaterialGenerator.h"

namespace course_test {
namespace {
using engine::Vec3;
using BridgePasser = GameDefine::BridgePasser;
using Counts = std::map<BridgePasser, int>;

// Tests build a generator, call Init and then Create, and compare two views of the result: the
// materials listed per racer and the grid points marked as used.
class MaterialTest : public CourseWorld {
 protected:
  // Sets the grid fields but calls neither Init nor Create, so that a test can choose the counts
  // and the grid override itself.
  StageMaterialGenerator* MakeGenerator(const Vec3& pos, glm::ivec2 grid, engine::Vec2 offset) {
    engine::SceneObject* object = world.CreateObject("Generator");
    object->GetTransform().SetPosition(pos);
    auto* generator = object->AddComponent<StageMaterialGenerator>();
    generator->m_InstanceNum = grid;
    generator->m_InstanceOffset = offset;
    return generator;
  }
  int Placed(const StageMaterialGenerator& g, BridgePasser passer) {
    // Uses find because a racer without materials may have no entry in the map; that counts as 0.
    auto it = g.StageMaterialListDic().find(passer);
    return it == g.StageMaterialListDic().end() ? 0 : static_cast<int>(it->second.size());
  }
  // A point that stays marked after its material was taken shows up here but not in Placed.
  int UsedPoints(const StageMaterialGenerator& g) {
    return static_cast<int>(std::count_if(g.InstancePointDataList().begin(),
                                          g.InstancePointDataList().end(),
                                          [](const auto& p) { return p.IsUsed; }));
  }
};

// Points spread evenly to both sides of the generator. In the first case two rows 3 apart around z
// = 10 lie at 10 + 1.5 and 10 - 1.5, and three columns 2 apart around x = 0 lie at -2, 0 and 2.
TEST_F(MaterialTest, GridIsCentredOnTheGenerator) {
  struct Case {
    Vec3 pos;
    glm::ivec2 grid;
    engine::Vec2 offset;
    // Expected coordinates along each axis; the points are all their combinations.
    std::vector<float> xs, zs;
  };
  const Case cases[] = {
      {{0, 0, 10}, {3, 2}, {2, 3}, {-2, 0, 2}, {11.5f, 8.5f}},
      {{0, 0, 0}, {4, 1}, {1, 5}, {-1.5f, -0.5f, 0.5f, 1.5f}, {0}},
      {{5, 1, 0}, {1, 3}, {1, 2}, {5}, {2, 0, -2}},
  };
  for (const Case& c : cases) {
    auto* generator = MakeGenerator(c.pos, c.grid, c.offset);
    generator->Init();
    // No racer has a count, yet the points must still be laid out.
    generator->Create({}, std::nullopt);
    std::vector<std::pair<float, float>> got, want;
    for (const auto& p : generator->InstancePointDataList()) {
      got.emplace_back(p.Pos().x, p.Pos().z);
      EXPECT_FLOAT_EQ(p.Pos().y, c.pos.y);
    }
    for (float x : c.xs)
      for (float z : c.zs) want.emplace_back(x, z);
    // Both lists are sorted, so the test fixes where the points are and not the order they are
    // made in. The coordinates are whole or half numbers, which floats hold exactly.
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << c.grid.x << "x" << c.grid.y;
    EXPECT_EQ(generator->MaxInstanceNum(), c.grid.x * c.grid.y);
  }
}

// 70000 x 70000 is 4.9 billion, more than a 32-bit int can hold, so the product must not be taken
// in int before it is checked.
TEST_F(MaterialTest, AGridTooLargeToLayOutGetsNoPoints) {
  // Laying out billions of points would exhaust memory; the section goes without materials.
  auto* generator = MakeGenerator({0, 0, 0}, {70000, 70000}, {1, 1});
  generator->Init();
  generator->Create({{BridgePasser::Player, 4}}, std::nullopt);
  EXPECT_EQ(generator->MaxInstanceNum(), 0);
  EXPECT_TRUE(generator->InstancePointDataList().empty());
  EXPECT_EQ(Placed(*generator, BridgePasser::Player), 0);
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "Material grid 70000 x 70000"));
  // A later request must also cope with a generator that has no points.
  generator->RePop(BridgePasser::Player, 4);
  EXPECT_EQ(Placed(*generator, BridgePasser::Player), 0);
}

TEST_F(MaterialTest, GivenGridSizeReplacesTheAuthoredOne) {
  auto* generator = MakeGenerator({0, 0, 0}, {1, 1}, {1, 1});
  generator->Init();
  generator->Create({}, glm::ivec2{2, 3});
  EXPECT_EQ(generator->InstancePointDataList().size(), 6u);
  // The override is written back to the field, so later readers see the size in use.
  EXPECT_EQ(generator->m_InstanceNum, (glm::ivec2{2, 3}));
}

// Player comes first in the map and takes its full 4 of the 6 points. Com1 also asks for 4 but
// gets the 2 that are left.
TEST_F(MaterialTest, RacersShareTheGridInMapOrder) {
  auto* generator = MakeGenerator({0, 0, 0}, {2, 3}, {1, 1});
  generator->Init();
  generator->Create({{BridgePasser::Player, 4}, {BridgePasser::Com1, 4}}, std::nullopt);
  EXPECT_EQ(Placed(*generator, BridgePasser::Player), 4);
  EXPECT_EQ(Placed(*generator, BridgePasser::Com1), 2);
  EXPECT_EQ(UsedPoints(*generator), 6);
  for (StageMaterial* m : generator->StageMaterialListDic().at(BridgePasser::Com1)) {
    EXPECT_EQ(m->BridgePasser(), BridgePasser::Com1);
    // Only the owner's model shows.
    EXPECT_FALSE(m->m_BridgePasserAnotherModelList[0]->ActiveSelf());
    EXPECT_TRUE(m->m_BridgePasserAnotherModelList[1]->ActiveSelf());
  }
}

// The count given to Create, here 4, caps each later call: a request of 10 adds 4, giving 8, and a
// request of 2 gives 10.
TEST_F(MaterialTest, RePopAddsAtMostTheConfiguredCount) {
  auto* generator = MakeGenerator({0, 0, 0}, {4, 4}, {1, 1});
  generator->Init();
  generator->Create({{BridgePasser::Player, 4}}, std::nullopt);
  generator->RePop(BridgePasser::Player, 10);
  EXPECT_EQ(Placed(*generator, BridgePasser::Player), 8);
  generator->RePop(BridgePasser::Player, 2);
  EXPECT_EQ(Placed(*generator, BridgePasser::Player), 10);
  // A racer without a count here gets nothing; neither does a request of 0.
  generator->RePop(BridgePasser::Com1, 3);
  generator->RePop(BridgePasser::Player, 0);
  EXPECT_EQ(Placed(*generator, BridgePasser::Com1), 0);
  EXPECT_EQ(Placed(*generator, BridgePasser::Player), 10);
  // Placing stops at the last free point.
  generator->RePop(BridgePasser::Player, 4);
  // The first of these calls brings 10 to 14. The second finds just 2 free points of the 16 and
  // places 2.
  generator->RePop(BridgePasser::Player, 4);
  EXPECT_EQ(Placed(*generator, BridgePasser::Player), 16);
}

// Pooled materials keep their ids and move between points as they are taken and laid again:
// every take must free exactly the point the material lies on, or the grid leaks points.
TEST_F(MaterialTest, TakingARecycledMaterialFreesItsCurrentPoint) {
  // Four points for two materials leave two free, so a material can come back on a different point
  // from the one it left.
  auto* generator = MakeGenerator({0, 0, 0}, {4, 1}, {1, 1});
  generator->Init();
  generator->Create({{BridgePasser::Player, 2}}, std::nullopt);
  // Twelve rounds are more than the grid has points, so materials and points are used again and
  // again. Alternating the index takes from both places in the list.
  for (int round = 0; round < 12; ++round) {
    const auto& lying = generator->StageMaterialListDic().at(BridgePasser::Player);
    ASSERT_EQ(lying.size(), 2u);
    generator->Remove(*lying[static_cast<size_t>(round % 2)]);
    // Freeing a wrong or outdated point would leave the count at 2 here.
    ASSERT_EQ(UsedPoints(*generator), 1) << "round " << round;
    generator->RePop(BridgePasser::Player, 1);
    ASSERT_EQ(UsedPoints(*generator), 2) << "round " << round;
  }
}

TEST_F(MaterialTest, NothingIsHandedOutWithoutPermission) {
  // Takes back the permission the fixture gave in SetUp.
  materials->UsagePermission = false;
  auto* generator = MakeGenerator({0, 0, 0}, {2, 2}, {1, 1});
  generator->Init();
  generator->Create({{BridgePasser::Player, 2}}, std::nullopt);
  EXPECT_EQ(Placed(*generator, BridgePasser::Player), 0);
  StageCommonMaterial* common = nullptr;
  EXPECT_FALSE(materials->TryGetCommonMaterial(common));
  // A refused request leaves the caller's pointer as it was.
  EXPECT_EQ(common, nullptr);
}

// With one material that one is returned, with several the last in the list is left out, and with
// none the result is empty.
TEST_F(MaterialTest, RandomTargetNeverPicksTheLastOfSeveral) {
  auto* generator = MakeGenerator({0, 0, 0}, {3, 1}, {1, 1});
  generator->Init();
  EXPECT_FALSE(generator->GetRandomMaterialPos(BridgePasser::Player));
  generator->Create({{BridgePasser::Player, 1}}, std::nullopt);
  // A reference to the live list, which grows from 1 to 3 entries with the calls below.
  const auto& list = generator->StageMaterialListDic().at(BridgePasser::Player);
  EXPECT_EQ(generator->GetRandomMaterialPos(BridgePasser::Player),
            list[0]->GetTransform().Position());
  // The configured count caps each call at one.
  generator->RePop(BridgePasser::Player, 2);
  generator->RePop(BridgePasser::Player, 2);
  ASSERT_EQ(list.size(), 3u);
  // If the pick were uniform over all three, missing the last one 50 times would have a chance of
  // (2/3)^50, about two in a billion.
  for (int i = 0; i < 50; ++i) {
    const auto pos = generator->GetRandomMaterialPos(BridgePasser::Player);
    ASSERT_TRUE(pos);
    EXPECT_NE(*pos, list[2]->GetTransform().Position());
  }
}

// The ball lies on the material from the start and does not move, so the material has to keep
// asking while they overlap and not just at first contact.
TEST_F(MaterialTest, CollectedOnTheStepTheAcquirerFirstSaysYes) {
  auto* generator = MakeGenerator({0, 0.5f, 0}, {1, 1}, {1, 1});
  generator->Init();
  generator->Create({{BridgePasser::Player, 1}}, std::nullopt);
  StageMaterial* material = generator->StageMaterialListDic().at(BridgePasser::Player)[0];
  FakeAcquirer* top = MakeTop({0, 0.5f, 0});

  // Refused questions must leave the material lying there, still active.
  Step(5);
  EXPECT_GT(top->checks, 0);
  EXPECT_EQ(top->acquisitions, 0);
  EXPECT_TRUE(material->Owner().ActiveSelf());

  top->available = true;
  Step();
  // Read after the single step, so it is the number of the frame in which the answer was first
  // yes.
  const int64_t yesFrame = world.GetTime().FrameCount();
  EXPECT_EQ(top->acquisitions, 1);
  EXPECT_EQ(top->acquiredFrame, yesFrame);
  // Put away: off the list, its point free, shrunk, collider off, inactive.
  EXPECT_EQ(Placed(*generator, BridgePasser::Player), 0);
  EXPECT_EQ(UsedPoints(*generator), 0);
  EXPECT_FALSE(material->Owner().ActiveSelf());
  EXPECT_EQ(material->GetTransform().LocalScale(), Vec3(0));
  EXPECT_FALSE(material->m_Collider->Enabled());

  // The ball is still in place and still says yes, but a material that was put away must not be
  // collected again.
  Step(3);
  EXPECT_EQ(top->acquisitions, 1);

  // Re-populating brings the same object back, at full size.
  generator->RePop(BridgePasser::Player, 1);
  // The pointer from before is still valid because the material was pooled and not destroyed.
  EXPECT_EQ(generator->StageMaterialListDic().at(BridgePasser::Player)[0], material);
  EXPECT_EQ(material->GetTransform().LocalScale(), Vec3(1));
  EXPECT_TRUE(material->m_Collider->Enabled());
}

TEST_F(MaterialTest, TwoAcquirersInOneStepTakeAMaterialOnce) {
  auto* generator = MakeGenerator({0, 0.5f, 0}, {1, 1}, {1, 1});
  generator->Init();
  generator->Create({{BridgePasser::Player, 1}}, std::nullopt);
  // Two balls of radius 0.3 at x = -0.3 and 0.3 meet at the middle, where the material lies, so
  // both reach it in the same step.
  FakeAcquirer* a = MakeTop({-0.3f, 0.5f, 0}, 0.3f);
  FakeAcquirer* b = MakeTop({0.3f, 0.5f, 0}, 0.3f);
  a->available = b->available = true;
  Step(3);
  // Which of the two gets it is left open; only the total is fixed.
  EXPECT_EQ(a->acquisitions + b->acquisitions, 1);
}

// Common materials come straight from the manager, without a generator or a grid point. After
// collection the next request must return the same object, active again.
TEST_F(MaterialTest, CommonMaterialGoesBackToItsPool) {
  StageCommonMaterial* common = nullptr;
  ASSERT_TRUE(materials->TryGetCommonMaterial(common));
  common->GetTransform().SetPosition({3, 0.5f, 3});
  FakeAcquirer* top = MakeTop({3, 0.5f, 3});
  top->available = true;
  Step(2);
  EXPECT_EQ(top->acquisitions, 1);
  EXPECT_FALSE(common->Owner().ActiveSelf());
  StageCommonMaterial* again = nullptr;
  ASSERT_TRUE(materials->TryGetCommonMaterial(again));
  EXPECT_EQ(again, common);
  EXPECT_TRUE(again->Owner().ActiveSelf());
}

}  // namespace
}  // namespace course_test
