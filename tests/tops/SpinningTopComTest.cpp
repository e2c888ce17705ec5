// The computer's route decisions in a built stage: standing while inactive, heading for its
// bridge, being sent back by what it cannot beat, resuming after a fight, and finishing.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "course/IBridgeObject.h"
#include "course/StageBridge.h"
#include "course/StageCommonMaterial.h"
#include "course/StageSection.h"
#include "engine/physics/Rigidbody.h"
#include "motion/ObjectTilt.h"
#include "settings/StageSettingsDataList.h"
#include "support/RaceFixture.h"
#include "tops/SpinningTopComParam.h"

namespace {
using engine::Vec3;
using BridgePasser = GameDefine::BridgePasser;
using State = SpinningTop::SpinningTopCom::ActionState;

class ComTopTest : public race_test::RaceFixture {
 protected:
  // Stage 1 as shipped, changed by `edit` before it is built.
  template <typename Edit>
  void Build(Edit&& edit) {
    const StageSettings::StageSettingsData* shipped = nullptr;
    ASSERT_TRUE(
        StageSettings::StageSettingsDataList::Shipped()->TryGetStageSettingsData(1, shipped));
    StageSettings::StageSettingsData data = *shipped;
    edit(data);
    Scene().CreateStage(data);
    com = Scene().com;
    ASSERT_NE(com, nullptr);
    Scene().player->Owner().SetActive(false);
  }
  void Build() {
    Build([](StageSettings::StageSettingsData&) {});
  }
  StageSection* Section(int i) { return Scene().stage->StageSectionList().at(i); }
  Vec3 BridgeStart(int section) {
    return *Section(section)->GetBridgeStartPoint(BridgePasser::Com1);
  }
  IBridgeObject* LeadObstacle(int section) {
    for (StageBridge* b : Section(section)->BridgeList())
      if (b->BridgeData().BridgePasser() == BridgePasser::Com1) return b->ObjectList().front();
    return nullptr;
  }
  void Feed(int n) { RaceFixture::Feed(*com, n); }
  // Runs until the computer is in `state` (true) or the time is up (false).
  bool RunUntil(State state, float seconds) {
    for (int i = 0; i < seconds / race_test::RaceScene::kFrame; ++i) {
      if (com->CurrentActionState() == state) return true;
      Frames(1);
    }
    return com->CurrentActionState() == state;
  }

  SpinningTop::SpinningTopCom* com = nullptr;
};

TEST_F(ComTopTest, InactiveItWaitsUprightInItsGathering) {
  Build();
  const Vec3 start = com->GetTransform().Position();
  // A first frame too short for a physics step: nothing has moved, so nothing leans.
  Scene().world.RunFrame(0.01f);
  EXPECT_EQ(com->m_ObjectTilt->GetTransform().LocalEulerAngles(), Vec3(0));
  Seconds(2);
  EXPECT_EQ(com->CurrentActionState(), State::MaterialGather);
  EXPECT_LT(glm::distance(com->GetTransform().Position(), start), 0.05f);
  EXPECT_EQ(com->m_ObjectTilt->GetTransform().LocalEulerAngles(), Vec3(0));
  EXPECT_FALSE(com->MaterialPos().has_value());
}

TEST_F(ComTopTest, WithoutMaterialsItHeadsForThePointBeforeItsBridge) {
  Build([](StageSettings::StageSettingsData& d) {
    d.m_SectionDataList[0].m_MaterialInstanceNumList = {8, 0};
  });
  com->SetActive(true);
  Frames(3);
  EXPECT_EQ(com->CurrentActionState(), State::MoveBridgeStartPoint);
  ASSERT_TRUE(com->BridgeStartPos().has_value());
  EXPECT_EQ(*com->BridgeStartPos(), BridgeStart(0) - Vec3(0, 0, 3));
  // Level 1 cannot beat the level-1 wall and there is nothing to grow on: it tries the bridge,
  // and the wall sends it back to the point before it.
  ASSERT_TRUE(RunUntil(State::MoveBridgeEndPoint, 10));
  ASSERT_TRUE(RunUntil(State::MoveBridgeStartPoint, 10));
  EXPECT_FALSE(LeadObstacle(0)->IsDestroyed());
  EXPECT_EQ(com->CurrentSectionNum(), 0);
}

TEST_F(ComTopTest, GathersUntilItBeatsItsWallThenCrosses) {
  Build();
  const int wallLevel = LeadObstacle(0)->DestructibleStep();
  com->SetActive(true);
  ASSERT_TRUE(RunUntil(State::MoveBridgeEndPoint, 60));
  EXPECT_GT(com->CurrentStep(), wallLevel);
  // The lean follows where it rolls.
  Frames(10);
  const Vec3 up = com->m_ObjectTilt->GetTransform().Rotation() * Vec3(0, 1, 0);
  EXPECT_GT(up.z, 0.05f);
  ASSERT_TRUE(RunUntil(State::MaterialGather, 30));
  EXPECT_TRUE(LeadObstacle(0)->IsDestroyed());
  EXPECT_EQ(com->CurrentSectionNum(), 1);
}

TEST_F(ComTopTest, AtTheHighestLevelItStopsGathering) {
  Build();
  Feed(100);
  ASSERT_EQ(com->CurrentStep(), Scene().steps->MaxLevel());
  com->SetActive(true);
  Frames(3);
  EXPECT_EQ(com->CurrentActionState(), State::MoveBridgeStartPoint);
}

// Knocked back by an enemy of its bridge it cannot beat: once at rest it goes back to the point
// before the bridge and decides again there.
TEST_F(ComTopTest, EnemyKnockBackSendsItBackBeforeTheBridge) {
  Build([](StageSettings::StageSettingsData& d) {
    // A level-2 enemy on its first bridge, and nothing to grow on before it.
    auto& bridge = d.m_SectionDataList[0].m_BridgeDataList[1];
    bridge = d.m_SectionDataList[1].m_BridgeDataList[0];
    ASSERT_EQ(bridge.Type(), StageSettings::BridgeData::BridgeType::Enemy);
    ASSERT_EQ(bridge.BridgePasser(), BridgePasser::Com1);
    bridge.m_EnemyLevelList = {2};
    d.m_SectionDataList[0].m_MaterialInstanceNumList = {8, 0};
  });
  ASSERT_EQ(LeadObstacle(0)->DestructibleStep(), 2);
  com->SetActive(true);
  ASSERT_TRUE(RunUntil(State::EnemyFight, 20));
  EXPECT_TRUE(com->IsBlowingAway());
  EXPECT_LT(com->m_Rigid->Velocity().z, -1);
  ASSERT_TRUE(RunUntil(State::MoveBridgeStartPoint, 10));
  EXPECT_FALSE(com->IsBlowingAway());
  EXPECT_EQ(com->CurrentStep(), 1);
  EXPECT_FALSE(LeadObstacle(0)->IsDestroyed());
}

// A fight while crossing: once at rest it crosses again toward a freshly computed end point.
TEST_F(ComTopTest, FightWhileCrossingResumesTheCrossing) {
  Build();
  Feed(4);
  com->SetActive(true);
  ASSERT_TRUE(RunUntil(State::MoveBridgeEndPoint, 30));
  // The player's top stands on the computer's bridge, in its way.
  SpinningTop::SpinningTopPlayer* player = Scene().player;
  player->Owner().SetActive(true);
  player->GetTransform().SetPosition(com->GetTransform().Position() + Vec3(0, 0, 2.5f));
  ASSERT_TRUE(RunUntil(State::SpinningTopFight, 5));
  ASSERT_TRUE(RunUntil(State::MoveBridgeEndPoint, 10));
  EXPECT_FALSE(com->IsBlowingAway());
  Frames(1);
  ASSERT_TRUE(com->BridgeEndPos().has_value());
  const Vec3 start = BridgeStart(0);
  const float length = Section(0)->GetBridgeLength(BridgePasser::Com1);
  EXPECT_EQ(*com->BridgeEndPos(), Vec3(start.x, start.y, start.z + length + 3));
}

// A section with no bridge of its colour: straight on toward the next section.
TEST_F(ComTopTest, WithoutABridgeOfItsOwnItHeadsForTheNextSection) {
  Build([](StageSettings::StageSettingsData& d) {
    auto& entries = d.m_SectionDataList[0].m_BridgeDataList;
    entries.erase(entries.begin() + 1);
  });
  ASSERT_FALSE(Section(0)->GetBridgeStartPoint(BridgePasser::Com1).has_value());
  Feed(100);
  com->SetActive(true);
  ASSERT_TRUE(RunUntil(State::MoveBridgeEndPoint, 2));
  Frames(1);
  ASSERT_TRUE(com->BridgeEndPos().has_value());
  const Vec3 next = Section(1)->GetTransform().Position();
  EXPECT_EQ(*com->BridgeEndPos(), next + Vec3(0, 0, 3));
}

class ComPaceTest : public ComTopTest, public ::testing::WithParamInterface<float> {};

TEST_P(ComPaceTest, TheStagesPaceScalesItsSpeedAndItsCap) {
  const float scale = GetParam();
  Build([scale](StageSettings::StageSettingsData& d) {
    d.m_SectionDataList[0].m_MaterialInstanceNumList = {8, 0};
    d.m_Com1Data.m_MoveSpeedScale = scale;
  });
  com->SetActive(true);
  Seconds(0.5f);
  ASSERT_EQ(com->CurrentActionState(), State::MoveBridgeStartPoint);
  // What the state machine asks of the next physics steps.
  const SpinningTop::RacerControl& control = com->Control();
  ASSERT_TRUE(control.drive);
  const float expected = com->m_ComParam->MoveSpeed() * scale;
  EXPECT_NEAR(glm::length(Vec3(control.move.x, 0, control.move.z)), expected, expected * 0.05f);
  EXPECT_FLOAT_EQ(control.maxMoveSpeed, com->m_ComParam->MaxMoveSpeed() * scale);
}

// 2 drives it past the template's speed cap, which must scale as well.
INSTANTIATE_TEST_SUITE_P(Scales, ComPaceTest, ::testing::Values(0.5f, 1.0f, 2.0f));

// One top put into the next section on a stage that authors catch-up: the computer pushes while
// it trails and eases off while it leads, by no more than the strength authored for that side.
class ComCatchUpTest : public ComTopTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ComCatchUpTest, TheLeadSetsThePaceWithinBounds) {
  const bool playerAhead = GetParam();
  Build([](StageSettings::StageSettingsData& d) {
    d.m_SectionDataList[0].m_MaterialInstanceNumList = {8, 0};
    d.m_Com1Data.m_MoveSpeedScale = 0.8f;
    d.m_Com1Data.m_CatchUpStrength = 0.5f;
    d.m_Com1Data.m_CatchUpEaseStrength = 0.25f;
    d.m_Com1Data.m_CatchUpRange = 1;
  });
  engine::Transform& ahead = playerAhead ? Scene().player->GetTransform() : com->GetTransform();
  const Vec3 p = ahead.Position();
  ahead.SetPosition({p.x, p.y, Section(1)->GetTransform().Position().z + 8});
  com->SetActive(true);
  Seconds(1.5f);
  EXPECT_EQ(com->CatchUp().PlayerSection(), playerAhead ? 1 : 0);
  EXPECT_EQ(com->CatchUp().ComSection(), playerAhead ? 0 : 1);
  const float scale = 0.8f * (playerAhead ? 1.5f : 0.75f);
  EXPECT_FLOAT_EQ(com->PaceScale(), scale);
  const Vec3 move = com->Control().move;
  const float expected = com->m_ComParam->MoveSpeed() * scale;
  EXPECT_NEAR(glm::length(Vec3(move.x, 0, move.z)), expected, expected * 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Leads, ComCatchUpTest, ::testing::Bool());

}  // namespace
