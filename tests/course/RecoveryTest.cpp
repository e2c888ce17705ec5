// A top that fell off the course or sits wedged on the rival's bridge is put back where it last
// stood on the floor; standing still anywhere it can drive away from is left alone.
#include <gtest/gtest.h>

#include "course/SpinningTopRecovery.h"
#include "course/StageBridge.h"
#include "course/StageSection.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "support/RaceFixture.h"

namespace {
using namespace race_test;
using engine::Vec3;
using BridgePasser = GameDefine::BridgePasser;

class RecoveryTest : public RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    ASSERT_TRUE(Scene().CreateStage(1));
    top = Scene().player;
    recovery = top->Owner().GetComponent<SpinningTop::SpinningTopRecovery>();
    ASSERT_NE(recovery, nullptr);
    top->SetActive(true);
    // Settle on the start floor so there is a last place it stood.
    Seconds(0.5f);
    floorSpot = top->GetTransform().Position();
  }

  // The middle of the first section's bridge that belongs to `owner`.
  Vec3 OnBridgeOf(BridgePasser owner) {
    const StageSection* section = Scene().stage->StageSectionList().front();
    const float floorEnd = section->GetTransform().Position().z + section->m_Floor->LocalScale().z;
    for (const StageBridge* bridge : section->BridgeList())
      if (bridge->BridgeData().BridgePasser() == owner)
        return {bridge->GetTransform().Position().x, 0.05f, (floorEnd + section->Length()) / 2};
    ADD_FAILURE() << "no bridge";
    return Vec3(0);
  }

  void Place(const Vec3& p) {
    top->GetTransform().SetPosition(p);
    top->m_Rigid->SetVelocity(Vec3(0));
  }

  SpinningTop::SpinningTopBase* top = nullptr;
  SpinningTop::SpinningTopRecovery* recovery = nullptr;
  Vec3 floorSpot{0};
};

TEST_F(RecoveryTest, FallingOffIsPutBackAtOnce) {
  Place({floorSpot.x, -recovery->m_FallDepth - 1, floorSpot.z});
  Frames(2);
  EXPECT_EQ(recovery->PutBackCount(), 1);
  EXPECT_NEAR(glm::distance(top->GetTransform().Position(), floorSpot), 0, 0.3f);
  EXPECT_FALSE(top->IsBlowingAway());
}

TEST_F(RecoveryTest, WedgedOnTheRivalsBridgeIsPutBackAfterAWhile) {
  Place(OnBridgeOf(BridgePasser::Com1));
  Seconds(recovery->m_StuckSeconds - 0.5f);
  EXPECT_EQ(recovery->PutBackCount(), 0) << "too soon";
  Seconds(1);
  EXPECT_EQ(recovery->PutBackCount(), 1);
  EXPECT_NEAR(glm::distance(top->GetTransform().Position(), floorSpot), 0, 0.3f);
}

TEST_F(RecoveryTest, StandingStillWhereItCanDriveOnIsLeftAlone) {
  for (const bool onOwnBridge : {false, true}) {
    if (onOwnBridge) Place(OnBridgeOf(BridgePasser::Player));
    Seconds(recovery->m_StuckSeconds * 3);
    EXPECT_EQ(recovery->PutBackCount(), 0) << (onOwnBridge ? "own bridge" : "floor");
  }
}

TEST_F(RecoveryTest, AStoppedRaceIsNotWatched) {
  top->SetActive(false);
  Place({floorSpot.x, -recovery->m_FallDepth - 1, floorSpot.z});
  Frames(2);
  EXPECT_EQ(recovery->PutBackCount(), 0);
}

}  // namespace
