// Sections: bridge slots and their stretch, the collider strips, the material counts, and the
// queries the tops use.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "CourseTestWorld.h"
#include "content/TemplateNames.h"
#include "course/StageBridge.h"
#include "course/StageMaterialGenerator.h"
#include "course/StageSection.h"
#include "course/StageSectionColliderGenerator.h"
#include "engine/core/Resources.h"
#include "engine/physics/Physics.h"

namespace course_test {
namespace {
using engine::Vec3;
using BridgePasser = GameDefine::BridgePasser;

// The spacing is fixed at 3, so each wall adds 3 to the bridge's own length. An empty list gives a
// bridge with a gate and a deck but nothing to break.
StageSettings::BridgeData Bridge(BridgePasser passer, std::vector<int> walls) {
  StageSettings::BridgeData data;
  data.m_Type = StageSettings::BridgeData::BridgeType::Wall;
  data.m_BridgePasser = passer;
  data.m_WallTemplate = std::string(content::kWallTemplate);
  data.m_WallInstanceInterval = 3;
  data.m_WallStepList = std::move(walls);
  return data;
}

class SectionTest : public CourseWorld {
 protected:
  // The section is placed but not yet built. Its position has to be set before Create, which
  // returns the section's end as a position on the course and not as a distance.
  StageSection* MakeSection(float z = 0) {
    engine::SceneObject* object = engine::Templates::Instantiate(content::kSectionTemplate);
    object->GetTransform().SetPosition({0, 0, z});
    return object->GetComponent<StageSection>();
  }
  // Racers without a list are missing from the result instead of appearing with a zero, so
  // comparing whole maps also shows that no unexpected racer has an entry.
  static std::map<BridgePasser, int> Placed(const StageSection& section) {
    std::map<BridgePasser, int> counts;
    for (const auto& [passer, list] : section.m_StageMaterialGenerator->StageMaterialListDic())
      counts[passer] = static_cast<int>(list.size());
    return counts;
  }
  // Left and right x of each piece of a strip.
  static std::vector<std::pair<float, float>> Pieces(const StageSectionColliderGenerator& strip) {
    // A piece's origin is its left edge and its x scale is its width, so the right edge is their
    // sum.
    std::vector<std::pair<float, float>> spans;
    for (engine::SceneObject* piece : strip.m_ColliderList) {
      const float left = piece->GetTransform().Position().x;
      spans.emplace_back(left, left + piece->GetTransform().LocalScale().x);
    }
    return spans;
  }
};

TEST_F(SectionTest, StripLeavesAnOpeningAtEveryBridgePoint) {
  engine::SceneObject* object = world.CreateObject("Strip");
  // The strip runs from its own x of -5 to the end point's 5. Its y and z differ from those of the
  // points below, which shows later that the pieces take both from the strip.
  object->GetTransform().SetPosition({-5, 1, 7});
  engine::BuildScope scope(world);
  auto* strip = object->AddComponent<StageSectionColliderGenerator>();
  strip->m_ColliderTemplate = std::string(content::kColliderPieceTemplate);
  strip->m_BridgeWidth = 2;
  strip->m_ColliderHeight = 3;
  strip->m_ColliderLength = 0.5f;
  for (float x : {-2.0f, 2.0f}) {
    engine::SceneObject* point = world.CreateObject("Point", &object->GetTransform());
    // This sets the world position, so the point stands at x = -2 or 2 and not shifted by the
    // strip's -5.
    point->GetTransform().SetPosition({x, 0, 0});
    strip->m_BridgeInstancePointList.push_back(&point->GetTransform());
  }
  engine::SceneObject* end = world.CreateObject("End", &object->GetTransform());
  end->GetTransform().SetPosition({5, 0, 0});
  strip->m_EndPoint = &end->GetTransform();
  strip->Create();
  strip->Create();  // a second build replaces the first
  // The pieces are counted after a step has run, when nothing of the first build may remain under
  // the strip.
  Step();
  using Spans = std::vector<std::pair<float, float>>;
  // Openings 2 wide around -2 and 2 cut out -3 to -1 and 1 to 3, leaving three pieces each 2 wide.
  EXPECT_EQ(Pieces(*strip), (Spans{{-5, -3}, {-1, 1}, {3, 5}}));
  // Three pieces plus the two bridge points and the end point.
  EXPECT_EQ(object->GetTransform().ChildCount(), 3 + 3);
  for (engine::SceneObject* piece : strip->m_ColliderList) {
    EXPECT_FLOAT_EQ(piece->GetTransform().Position().y, 1);
    EXPECT_FLOAT_EQ(piece->GetTransform().Position().z, 7);
    EXPECT_EQ(piece->GetTransform().LocalScale().y, 3);
    EXPECT_EQ(piece->GetTransform().LocalScale().z, 0.5f);
  }
}

TEST_F(SectionTest, SectionWithoutBridgesEndsWithItsFloor) {
  // Starting at 20 tells a position on the course from a mere length: both Create and Length must
  // include the 20.
  StageSection* section = MakeSection(20);
  StageSettings::SectionData data;
  const float end = section->Create(data, false);
  EXPECT_FLOAT_EQ(end, 20 + section->m_Floor->LocalScale().z);
  EXPECT_FLOAT_EQ(section->Length(), end);
  EXPECT_FALSE(section->m_StartCollider->ActiveSelf());
  EXPECT_EQ(section->GetBridgeStartPoint(BridgePasser::Player), std::nullopt);
  // A missing bridge has length 0, while its start point is reported as absent.
  EXPECT_EQ(section->GetBridgeLength(BridgePasser::Player), 0);
  EXPECT_EQ(section->GetBridgeCurrentLeadObjectDestructibleStep(BridgePasser::Player),
            std::nullopt);
  EXPECT_TRUE(Placed(*section).empty());
}

TEST_F(SectionTest, BridgesReachTheSameEndButKeepTheirOwnLength) {
  StageSection* section = MakeSection(0);
  StageSettings::SectionData data;
  data.m_BridgeDataList = {Bridge(BridgePasser::Player, {}), Bridge(BridgePasser::Com1, {2, 4})};
  const float end = section->Create(data, true);
  ASSERT_EQ(section->BridgeList().size(), 2u);
  const float shortLength = section->BridgeList()[0]->Length();
  const float longLength = section->BridgeList()[1]->Length();
  // Both bridges have the same end room, so they differ by the two walls at a spacing of 3, which
  // is 6.
  EXPECT_FLOAT_EQ(longLength - shortLength, 2 * 3);
  // The longest bridge decides where the section ends. The shorter one is stretched to it but
  // still reports its own length below.
  EXPECT_FLOAT_EQ(end, longLength + section->m_Floor->LocalScale().z);
  for (StageBridge* bridge : section->BridgeList())
    for (engine::Transform* target : bridge->m_LengthTargetList)
      EXPECT_FLOAT_EQ(target->LocalScale().z, longLength);
  EXPECT_FLOAT_EQ(section->GetBridgeLength(BridgePasser::Player), shortLength);
  EXPECT_FLOAT_EQ(section->GetBridgeLength(BridgePasser::Com1), longLength);
  // The player's bridge exists but has no walls, so there is no lead object to report.
  EXPECT_EQ(section->GetBridgeCurrentLeadObjectDestructibleStep(BridgePasser::Player),
            std::nullopt);
  EXPECT_EQ(section->GetBridgeCurrentLeadObjectDestructibleStep(BridgePasser::Com1),
            std::optional<int>(2));
  // Each bridge sits on its slot, facing along it.
  for (size_t i = 0; i < 2; ++i) {
    const Vec3 slot = section->m_BridgeConnectionPointList[i]->Position();
    EXPECT_EQ(section->BridgeList()[i]->GetTransform().Position(), slot);
    EXPECT_EQ(section->GetBridgeStartPoint(i == 0 ? BridgePasser::Player : BridgePasser::Com1),
              std::optional<Vec3>(slot));
  }
  EXPECT_TRUE(section->m_StartCollider->ActiveSelf());
  // The end strip closes the section's last stretch.
  EXPECT_FLOAT_EQ(section->m_BridgeEndCollider->GetTransform().Position().z,
                  end - section->m_BridgeEndCollider->ColliderLength());
}

TEST_F(SectionTest, ThirdEntryNeedsAThirdSlot) {
  for (bool thirdSlot : {false, true}) {
    StageSection* section = MakeSection(0);
    if (thirdSlot) {
      engine::SceneObject* slot = world.CreateObject("ThirdSlot", &section->Owner().GetTransform());
      // The height and the distance are arbitrary; what matters is that the list has a third
      // connection point before Create runs.
      slot->GetTransform().SetLocalPosition({0, 0, 30});
      section->m_BridgeConnectionPointList.push_back(&slot->GetTransform());
    }
    StageSettings::SectionData data;
    // The two player bridges use up the template's two slots, so the computer's bridge depends on
    // the added one. Without it the entry is left out and the others are still built.
    data.m_BridgeDataList = {Bridge(BridgePasser::Player, {}), Bridge(BridgePasser::Player, {}),
                             Bridge(BridgePasser::Com1, {1})};
    section->Create(data, false);
    EXPECT_EQ(section->BridgeList().size(), thirdSlot ? 3u : 2u);
    EXPECT_EQ(section->GetBridgeStartPoint(BridgePasser::Com1).has_value(), thirdSlot);
    // With bridges present but none for this racer the answer is 0, not an empty value. An empty
    // value comes from a section without any bridges or from a bridge with nothing left standing.
    EXPECT_EQ(section->GetBridgeCurrentLeadObjectDestructibleStep(BridgePasser::Com1),
              std::optional<int>(thirdSlot ? 1 : 0));
  }
}

TEST_F(SectionTest, MaterialCountsAreReadByRacer) {
  StageSection* section = MakeSection(0);
  StageSettings::SectionData data;
  // Position in the list decides the racer: 12 for the player, 8 for the computer. The third
  // number belongs to nobody and must not place anything.
  data.m_MaterialInstanceNumList = {12, 8, 5};
  section->Create(data, true);
  EXPECT_EQ(Placed(*section),
            (std::map<BridgePasser, int>{{BridgePasser::Player, 12}, {BridgePasser::Com1, 8}}));
  section->MaterialRePop(BridgePasser::Com1, 3);
  // The new materials are added to those already lying there: 8 + 3 = 11.
  EXPECT_EQ(Placed(*section)[BridgePasser::Com1], 11);
  EXPECT_TRUE(section->GetRandomMaterialPos(BridgePasser::Player).has_value());
}

// Rays straight down across the start strip: they land on a strip piece everywhere except in
// the openings, where the bridge (its gate, closed here) takes over.
TEST_F(SectionTest, StartStripClosesTheFloorExceptAtTheBridges) {
  StageSection* section = MakeSection(0);
  StageSettings::SectionData data;
  data.m_BridgeDataList = {Bridge(BridgePasser::Player, {}), Bridge(BridgePasser::Com1, {})};
  section->Create(data, true);
  Step();
  const StageSectionColliderGenerator& strip = *section->m_BridgeStartCollider;
  // Half the depth in from the strip's near edge, so the rays meet the middle of the pieces.
  const float z = strip.GetTransform().Position().z + strip.ColliderLength() * 0.5f;
  const float left = strip.GetTransform().Position().x;
  const float right = strip.m_EndPoint->Position().x;
  // Starting a quarter in and moving by halves keeps the rays off any opening edge that lies a
  // multiple of 0.5 from the left end, where a hit could go either way.
  for (float x = left + 0.25f; x < right; x += 0.5f) {
    bool inOpening = false;
    for (engine::Transform* slot : section->m_BridgeConnectionPointList)
      inOpening |= std::abs(x - slot->Position().x) < strip.m_BridgeWidth * 0.5f;
    engine::RaycastHit hit;
    // From height 10 the ray reaches down to -10. It must hit something in the openings too,
    // otherwise there would be a hole in the course.
    ASSERT_TRUE(engine::Physics::Raycast({x, 10, z}, {0, -1, 0}, 20, hit)) << x;
    const auto& pieces = strip.m_ColliderList;
    const bool onStrip =
        std::find(pieces.begin(), pieces.end(), &hit.collider->Owner()) != pieces.end();
    EXPECT_EQ(onStrip, !inOpening) << x;
    if (onStrip) {
      // The pieces stand on y = 0, so their top lies at exactly the collider height.
      EXPECT_NEAR(hit.point.y, strip.ColliderHeight(), 1e-3f) << x;
    }
  }
}

}  // namespace
}  // namespace course_test
