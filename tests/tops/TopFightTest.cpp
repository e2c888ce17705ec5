// The two racers meeting in a built stage: who is thrown how, who plays the sparks and the
// sound, and what a loser gives up.
#include <gtest/gtest.h>

#include <vector>

#include "course/StageCommonMaterial.h"
#include "course/StageMaterial.h"
#include "course/StageMaterialGenerator.h"
#include "course/StageSection.h"
#include "engine/physics/Rigidbody.h"
#include "feedback/AudioManagment/AudioManager.h"
#include "feedback/EffectManagment/EffectManager.h"
#include "support/RaceFixture.h"
#include "tops/SpinningTopScaler.h"

namespace {
using engine::Vec2;
using engine::Vec3;
using BridgePasser = GameDefine::BridgePasser;
using PlayerState = SpinningTop::SpinningTopPlayer::ActionState;
using ComState = SpinningTop::SpinningTopCom::ActionState;
using Common::AudioManagment::SEParam;
using Common::EffectManagment::EffectManager;

class TopFightTest : public race_test::RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    ASSERT_TRUE(Scene().CreateStage(1));
    player = Scene().player;
    com = Scene().com;
    ASSERT_TRUE(player && com);
    // An empty first section, so that neither top picks anything up on its way.
    for (BridgePasser passer : {BridgePasser::Player, BridgePasser::Com1})
      ClearMaterials(0, passer);
    player->GetTransform().SetPosition({0, 0, 8});
    com->GetTransform().SetPosition({0, 0, 12});
    // Only the player moves; the computer stands and waits for it.
    player->SetActive(true);
    Frames(2);
  }

  StageMaterialGenerator& Generator(int section) {
    return *Scene().stage->StageSectionList().at(section)->m_StageMaterialGenerator;
  }
  void ClearMaterials(int section, BridgePasser passer) {
    const auto& lists = Generator(section).StageMaterialListDic();
    auto it = lists.find(passer);
    if (it == lists.end()) return;
    const std::vector<StageMaterial*> lying = it->second;
    for (StageMaterial* m : lying) Generator(section).Remove(*m);
  }
  int Materials(int section, BridgePasser passer) {
    const auto& lists = Generator(section).StageMaterialListDic();
    auto it = lists.find(passer);
    return it == lists.end() ? 0 : static_cast<int>(it->second.size());
  }
  // Drags the player into the computer until the fight has happened.
  bool Collide() {
    auto* finger = Scene().finger;
    finger->PressAt({270, 300});
    Frames(1);
    finger->MoveTo({270, 500});
    for (int i = 0; i < 200; ++i) {
      Frames(1);
      if (player->CurrentActionState() == PlayerState::SpinningTopBlowOff) {
        finger->Release();
        return true;
      }
    }
    return false;
  }
  std::vector<Vec3> ActiveEffects(EffectParam::EffectType type) {
    std::vector<Vec3> at;
    auto* effects = EffectManager::Instance();
    for (auto& ref : effects->m_PoolEffect[type])
      if (auto* e = ref.Get(); e && e->Owner().ActiveSelf())
        at.push_back(e->GetTransform().Position());
    return at;
  }
  int CollideSounds() {
    return Common::AudioManagment::AudioManager::Instance()->PlayingCount(
        SEParam::SEType::SpinningTopCollide);
  }

  SpinningTop::SpinningTopPlayer* player = nullptr;
  SpinningTop::SpinningTopCom* com = nullptr;
};

TEST_F(TopFightTest, EqualLevelsThrowBothApartWithOneEffectAndOneSound) {
  Feed(*player, 4);
  Feed(*com, 4);
  ASSERT_EQ(player->CurrentStep(), 3);
  ASSERT_EQ(com->CurrentStep(), 3);
  const int playerStock = player->TotalMaterialNum();
  const int comStock = com->TotalMaterialNum();

  ASSERT_TRUE(Collide());
  EXPECT_EQ(com->CurrentActionState(), ComState::SpinningTopFight);
  EXPECT_TRUE(player->IsBlowingAway());
  EXPECT_TRUE(com->IsBlowingAway());
  // Apart along the course, not upward.
  EXPECT_LT(player->m_Rigid->Velocity().z, -3);
  EXPECT_GT(com->m_Rigid->Velocity().z, 3);
  EXPECT_LT(com->m_Rigid->Velocity().y, 1);
  EXPECT_EQ(ActiveEffects(EffectParam::EffectType::SpinningTopCollide).size(), 1u);
  EXPECT_EQ(CollideSounds(), 1);
  EXPECT_EQ(player->CurrentStep(), 3);
  EXPECT_EQ(com->CurrentStep(), 3);
  EXPECT_EQ(player->TotalMaterialNum(), playerStock);
  EXPECT_EQ(com->TotalMaterialNum(), comStock);

  // Both come to rest and carry on: the player stands, the computer resumes its gathering.
  Frames(200);
  EXPECT_FALSE(player->IsBlowingAway());
  EXPECT_FALSE(com->IsBlowingAway());
  EXPECT_EQ(player->CurrentActionState(), PlayerState::Wait);
  EXPECT_EQ(com->CurrentActionState(), ComState::MaterialGather);
}

// The player at level 2 with a stock of 4 runs into a level-3 computer.
TEST_F(TopFightTest, LowerLevelLoserFallsBackAndScattersItsStock) {
  Feed(*player, 3);
  Feed(*com, 4);
  ASSERT_EQ(player->CurrentStep(), 2);
  ASSERT_EQ(player->TotalMaterialNum(), 4);
  ASSERT_EQ(com->CurrentStep(), 3);
  const int sections = static_cast<int>(Scene().stage->StageSectionList().size());
  std::vector<int> before;
  for (int s = 0; s < sections; ++s) before.push_back(Materials(s, BridgePasser::Player));
  const int comBefore = Materials(1, BridgePasser::Com1);

  ASSERT_TRUE(Collide());
  // Both thrown up and away; the winner plays the one effect and sound.
  EXPECT_GT(player->m_Rigid->Velocity().y, 1);
  EXPECT_GT(com->m_Rigid->Velocity().y, 1);
  EXPECT_LT(player->m_Rigid->Velocity().z, 0);
  EXPECT_GT(com->m_Rigid->Velocity().z, 0);
  const auto effects = ActiveEffects(EffectParam::EffectType::SpinningTopCollide);
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(CollideSounds(), 1);

  // The loser is back at the first level with the starting stock.
  EXPECT_EQ(player->CurrentStep(), 1);
  EXPECT_EQ(player->CurrentThisStepMaterialNum(), 0);
  EXPECT_EQ(player->TotalMaterialNum(), 1);
  EXPECT_EQ(player->NextStep, 2);
  EXPECT_NEAR(player->m_Scaler->SizeMagnification(), 1.0f, 1e-6f);
  EXPECT_EQ(com->CurrentStep(), 3);
  // Its four lost materials lie again in every section, as far as there is room...
  EXPECT_EQ(Materials(0, BridgePasser::Player), 4);
  for (int s = 1; s < sections; ++s) {
    EXPECT_GE(Materials(s, BridgePasser::Player), before[s]) << "section " << s;
    EXPECT_LE(Materials(s, BridgePasser::Player), before[s] + 4) << "section " << s;
  }
  EXPECT_EQ(Materials(1, BridgePasser::Com1), comBefore);
  // ...and four common materials lie within 3 units of the collision point on x and z.
  const Vec3 c = effects.front();
  auto& common = Scene().materials->CommonMaterialPool()->ActiveList();
  ASSERT_EQ(common.size(), 4u);
  for (StageCommonMaterial* m : common) {
    const Vec3 p = m->GetTransform().Position();
    EXPECT_LE(std::abs(p.x - c.x), 3.0f + 1e-4f);
    EXPECT_LE(std::abs(p.z - c.z), 3.0f + 1e-4f);
  }
}

// The computer as loser, found by its own handler: the same fall back, in its colour.
TEST_F(TopFightTest, ComputerLosesToAStrongerPlayer) {
  Feed(*player, 4);
  Feed(*com, 2);
  ASSERT_EQ(player->CurrentStep(), 3);
  ASSERT_EQ(com->CurrentStep(), 2);
  const int stock = com->TotalMaterialNum();

  ASSERT_TRUE(Collide());
  EXPECT_EQ(com->CurrentStep(), 1);
  EXPECT_EQ(com->TotalMaterialNum(), 1);
  EXPECT_EQ(player->CurrentStep(), 3);
  EXPECT_EQ(Materials(0, BridgePasser::Com1), stock);
  EXPECT_EQ(Scene().materials->CommonMaterialPool()->ActiveList().size(),
            static_cast<size_t>(stock));
  EXPECT_EQ(ActiveEffects(EffectParam::EffectType::SpinningTopCollide).size(), 1u);
  EXPECT_EQ(CollideSounds(), 1);
}

}  // namespace
