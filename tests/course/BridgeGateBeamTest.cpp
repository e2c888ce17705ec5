// A bridge gate's crossbar stands between the camera behind the player's top and the top just
// past the gate: it thins (and the gate's panel fades) while the top is there, and comes back
// once the top has gone on. The rival's top changes nothing.
#include <gtest/gtest.h>

#include "course/BridgeGateBeam.h"
#include "course/StageBridge.h"
#include "course/StageSection.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "support/RaceFixture.h"
#include "tops/SpinningTopCom.h"
#include "tops/SpinningTopPlayer.h"

namespace {
using BridgePasser = GameDefine::BridgePasser;

class BridgeGateBeamTest : public race_test::RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    ASSERT_TRUE(Scene().CreateStage(1));
    for (StageBridge* b : Scene().stage->StageSectionList().at(1)->BridgeList())
      if (b->BridgeData().BridgePasser() == BridgePasser::Player) bridge = b;
    ASSERT_NE(bridge, nullptr);
    gate = bridge->m_StartGate->Owner().GetComponent<BridgeGateBeam>();
    ASSERT_NE(gate, nullptr);
    Frames(2);
  }
  void Place(engine::Transform& top, engine::Vec3 offsetFromGate) {
    top.SetPosition(gate->GetTransform().Position() + offsetFromGate);
  }
  float PanelAlpha() const { return gate->m_Panel->GetMaterial().Color().a; }

  StageBridge* bridge = nullptr;
  BridgeGateBeam* gate = nullptr;
};

TEST_F(BridgeGateBeamTest, ThinsOverThePlayersTopAndComesBack) {
  const float fullAlpha = PanelAlpha();
  EXPECT_EQ(gate->CurrentScale(), 1.0f);
  // The rival under the player's gate: nothing to keep clear.
  Place(Scene().com->GetTransform(), {0, 0, 1.5f});
  Seconds(0.5f);
  EXPECT_EQ(gate->CurrentScale(), 1.0f);

  Place(Scene().player->GetTransform(), {0, 0, 1.5f});
  Seconds(0.6f);
  EXPECT_NEAR(gate->CurrentScale(), gate->m_ThinScale, 1e-4f);
  EXPECT_NEAR(gate->m_Beam->LocalScale().y, gate->m_ThinScale, 1e-4f);
  EXPECT_NEAR(PanelAlpha(), fullAlpha * gate->m_ThinScale, 1e-4f);

  // Well past it (or beside it), the gate looks as built again.
  Place(Scene().player->GetTransform(), {0, 0, 12});
  Seconds(0.6f);
  EXPECT_EQ(gate->CurrentScale(), 1.0f);
  EXPECT_EQ(gate->m_Beam->LocalScale().y, 1.0f);
  EXPECT_NEAR(PanelAlpha(), fullAlpha, 1e-4f);
}

}  // namespace
