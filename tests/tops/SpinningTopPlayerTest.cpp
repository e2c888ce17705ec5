// The player's top in a built stage, steered by a virtual finger: speed from the drag, the lean,
// growing on its materials, smashing a weaker wall and bouncing off a stronger enemy.
#include <gtest/gtest.h>

#include <functional>

#include "course/IBridgeObject.h"
#include "course/StageBridge.h"
#include "course/StageCommonMaterial.h"
#include "course/StageMaterial.h"
#include "course/StageMaterialGenerator.h"
#include "course/StageSection.h"
#include "engine/physics/Rigidbody.h"
#include "feedback/AudioManagment/AudioManager.h"
#include "feedback/EffectManagment/EffectManager.h"
#include "motion/ObjectTilt.h"
#include "support/RaceFixture.h"
#include "tops/SpinningTopGrowth.h"
#include "tops/SpinningTopPlayerParam.h"
#include "tops/SpinningTopScaler.h"
#include "tops/TouchRacerControl.h"
#include "ui/UIFollowUpLabel.h"

namespace {
using engine::Vec2;
using engine::Vec3;
using BridgePasser = GameDefine::BridgePasser;
using SpinningTop::SpinningTopPlayer;
using State = SpinningTop::SpinningTopPlayer::ActionState;

const Vec2 kFingerStart{270, 300};

class PlayerTopTest : public race_test::RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    ASSERT_TRUE(Scene().CreateStage(1));
    player = Scene().player;
    ASSERT_NE(player, nullptr);
    // The computer's top stays out of the way.
    Scene().com->Owner().SetActive(false);
    player->SetActive(true);
    Frames(2);
  }

  // Holds the finger `drag` pixels away from where it went down.
  void Drag(Vec2 drag) {
    auto* finger = Scene().finger;
    if (!finger->IsPressed()) {
      finger->PressAt(kFingerStart);
      Frames(1);
    }
    finger->MoveTo(kFingerStart + drag);
  }
  void Lift() { Scene().finger->Release(); }

  // Steers at full drag toward `target` until `done` holds; false on timeout.
  bool SteerTo(std::function<Vec3()> target, std::function<bool()> done, float seconds = 20) {
    for (int frame = 0; frame < seconds / race_test::RaceScene::kFrame; ++frame) {
      if (done()) return true;
      const Vec3 d = target() - player->GetTransform().Position();
      const Vec2 flat{d.x, d.z};
      const float length = glm::length(flat);
      Drag(length > 0 ? flat / length * 200.0f : Vec2(0, 0));
      Frames(1);
    }
    return done();
  }

  StageSection* Section(int i) { return Scene().stage->StageSectionList().at(i); }
  StageBridge* PlayerBridge(int section) {
    for (StageBridge* b : Section(section)->BridgeList())
      if (b->BridgeData().BridgePasser() == BridgePasser::Player) return b;
    return nullptr;
  }
  int Materials(int section, BridgePasser passer) {
    const auto& lists = Section(section)->m_StageMaterialGenerator->StageMaterialListDic();
    auto it = lists.find(passer);
    return it == lists.end() ? 0 : static_cast<int>(it->second.size());
  }
  // The lean's direction on the ground: where the model's up axis points.
  Vec3 LeanDirection() {
    const Vec3 up = player->m_ObjectTilt->GetTransform().Rotation() * Vec3(0, 1, 0);
    return {up.x, 0, up.z};
  }

  SpinningTopPlayer* player = nullptr;
};

// The wanted velocity scales with the drag up to the full-input range.
// The drive the drag tests below use: speed 10 at a full drag of 200, capped at 20.
void UseDragDrive(SpinningTop::SpinningTopPlayer& player) {
  auto param = std::make_shared<SpinningTop::SpinningTopPlayerParam>();
  param->m_MoveSpeed = 10;
  param->m_InputRangeMax = 200;
  param->m_MoveForceMultiplier = 1;
  param->m_MaxMoveSpeed = 20;
  player.m_PlayerParam = param;
}

TEST_F(PlayerTopTest, DragLengthSetsSpeed) {
  UseDragDrive(*player);
  struct Case {
    Vec2 drag;
    Vec3 move;
  };
  for (const Case& c :
       {Case{{60, 80}, {3, 0, 4}}, Case{{300, 400}, {6, 0, 8}}, Case{{-100, 0}, {-5, 0, 0}}}) {
    Drag(c.drag);
    Frames(3);
    EXPECT_EQ(player->CurrentActionState(), State::Move);
    const Vec3 m = player->MoveVelocity();
    EXPECT_NEAR(m.x, c.move.x, 1e-4f) << c.drag.x << "," << c.drag.y;
    EXPECT_NEAR(m.z, c.move.z, 1e-4f) << c.drag.x << "," << c.drag.y;
    EXPECT_EQ(m.y, 0);
  }
  // The body follows the wanted velocity on the ground.
  const Vec3 v = player->m_Rigid->Velocity();
  EXPECT_NEAR(v.x, -5, 0.3f);
  EXPECT_NEAR(v.z, 0, 0.3f);
}

// The top steers by its control record only: with its touch control off, a finger on the screen
// does nothing and a drag written into the record drives it.
TEST_F(PlayerTopTest, SteersByItsControlRecordAlone) {
  UseDragDrive(*player);
  player->Owner().GetComponent<SpinningTop::TouchRacerControl>()->SetEnabled(false);
  player->Control().steer = {0, 0};
  Drag({60, 80});
  Frames(3);
  EXPECT_EQ(player->CurrentActionState(), State::Wait);
  player->Control().steer = {-100, 0};
  Frames(3);
  EXPECT_EQ(player->CurrentActionState(), State::Move);
  EXPECT_NEAR(player->MoveVelocity().x, -5, 1e-4f);
  EXPECT_EQ(player->Control().move, player->MoveVelocity());
}

TEST_F(PlayerTopTest, LiftingTheFingerStopsTheDrive) {
  UseDragDrive(*player);
  Drag({-100, 0});
  Frames(3);
  ASSERT_EQ(player->CurrentActionState(), State::Move);
  Lift();
  Frames(3);
  EXPECT_EQ(player->CurrentActionState(), State::Wait);
  EXPECT_EQ(player->MoveVelocity(), Vec3(0));
  Frames(30);
  EXPECT_LT(glm::length(player->m_Rigid->Velocity()), 0.2f);
}

TEST_F(PlayerTopTest, AfterRacingStopsADragSteersNothing) {
  UseDragDrive(*player);
  player->SetActive(false);
  Drag({0, 200});
  Frames(10);
  EXPECT_EQ(player->CurrentActionState(), State::Wait);
  EXPECT_EQ(player->MoveVelocity(), Vec3(0));
}

TEST_F(PlayerTopTest, StoppedMidDragAndStartedWithTheFingerUpItStandsStill) {
  UseDragDrive(*player);
  Drag({0, 200});
  Frames(3);
  ASSERT_EQ(player->CurrentActionState(), State::Move);
  player->SetActive(false);
  Lift();
  Frames(1);
  player->SetActive(true);
  Frames(40);
  EXPECT_EQ(player->CurrentActionState(), State::Wait);
  EXPECT_EQ(player->MoveVelocity(), Vec3(0));
  EXPECT_LT(glm::length(player->m_Rigid->Velocity()), 0.2f);
}

// The model leans toward where it is steered, and follows a change of steering.
// A range authored at a dpi is the same finger travel on every screen: a display twice as
// dense needs twice the pixels for the same speed; an unknown dpi keeps the authored pixels.
TEST_F(PlayerTopTest, TheFullSpeedDragIsMeasuredOnTheDisplay) {
  auto param = std::make_shared<SpinningTop::SpinningTopPlayerParam>();
  param->m_MoveSpeed = 10;
  param->m_InputRangeMax = 100;
  param->m_InputRangeDpi = 160;
  param->m_MaxMoveSpeed = 20;
  player->m_PlayerParam = param;
  struct Case {
    float dpi;
    float drag;   // pixels, straight up the screen
    float speed;  // wanted forward speed
  } cases[] = {{160, 50, 5}, {320, 50, 2.5f}, {320, 200, 10}, {480, 150, 5}, {0, 50, 5}};
  for (const Case& c : cases) {
    Scene().finger->SetDpi(c.dpi);
    Drag({0, c.drag});
    Frames(3);
    EXPECT_NEAR(player->MoveVelocity().z, c.speed, 1e-4f) << c.dpi << " dpi, " << c.drag << " px";
  }
  Lift();
}

TEST_F(PlayerTopTest, LeanFollowsTheSteering) {
  Drag({200, 0});
  Frames(20);
  Vec3 lean = LeanDirection();
  EXPECT_GT(lean.x, 0.1f);
  EXPECT_NEAR(lean.z, 0, 0.02f);

  Drag({0, 200});
  Frames(5);
  lean = LeanDirection();
  EXPECT_GT(lean.z, 0.1f);
  EXPECT_NEAR(lean.x, 0, 0.02f);

  Drag({-200, 0});
  Frames(5);
  EXPECT_LT(LeanDirection().x, -0.1f);

  // Let go: upright again once the return has eased out.
  Lift();
  Frames(30);
  EXPECT_LT(glm::length(LeanDirection()), 1e-3f);
}

// Collects its own materials up to the second level, then smashes its level-1 wall and pays for
// it: the cost re-appears as materials in the wall's section.
TEST_F(PlayerTopTest, GrowsOnItsMaterialsAndSmashesALowerWall) {
  const float startScale = player->m_Scaler->CurrentScale().x;
  const int comMaterials = Materials(0, BridgePasser::Com1);
  int target = -1;
  Vec3 targetPos(0);
  const auto pickTarget = [&] {
    if (target != player->TotalMaterialNum()) {
      target = player->TotalMaterialNum();
      auto pos = Section(0)->GetRandomMaterialPos(BridgePasser::Player);
      if (pos) targetPos = *pos;
    }
    return targetPos;
  };
  ASSERT_TRUE(SteerTo(
      pickTarget, [&] { return player->CurrentStep() >= 2; }, 40))
      << "level " << player->CurrentStep() << ", stock " << player->TotalMaterialNum();
  EXPECT_GT(player->m_Scaler->CurrentScale().x, startScale);
  // The computer's materials lie where they were.
  EXPECT_EQ(Materials(0, BridgePasser::Com1), comMaterials);

  StageBridge* bridge = PlayerBridge(0);
  ASSERT_NE(bridge, nullptr);
  ASSERT_FALSE(bridge->ObjectList().empty());
  IBridgeObject* wall = bridge->ObjectList().front();
  ASSERT_EQ(wall->DestructibleStep(), 1);
  const Vec3 start = *Section(0)->GetBridgeStartPoint(BridgePasser::Player);
  // Line up before the bridge, then straight across.
  ASSERT_TRUE(SteerTo([&] { return start - Vec3(0, 0, 3); },
                      [&] {
                        return glm::distance(player->GetTransform().Position(),
                                             start - Vec3(0, 0, 3)) < 0.5f;
                      }));
  const int stock = player->TotalMaterialNum();
  const int level = player->CurrentStep();
  const int lying = Materials(0, BridgePasser::Player);
  ASSERT_TRUE(
      SteerTo([&] { return start + Vec3(0, 0, 20); }, [&] { return wall->IsDestroyed(); }, 10))
      << "z " << player->GetTransform().Position().z;
  const int cost = SpinningTop::SpinningTopGrowth::CumulativeStock(1);
  EXPECT_EQ(player->TotalMaterialNum(), stock - cost);
  EXPECT_LE(player->CurrentStep(), level);
  EXPECT_EQ(Materials(0, BridgePasser::Player), lying + cost);
}

// An enemy of its colour with a level not below its own throws it back; once at rest it stands
// again with its level untouched.
TEST_F(PlayerTopTest, StrongerEnemyKnocksItBack) {
  StageBridge* bridge = PlayerBridge(1);
  ASSERT_NE(bridge, nullptr);
  ASSERT_GE(bridge->ObjectList().front()->DestructibleStep(), player->CurrentStep());
  const Vec3 start = *Section(1)->GetBridgeStartPoint(BridgePasser::Player);
  player->GetTransform().SetPosition(start - Vec3(0, 0, 2));
  Frames(2);
  auto* audio = Common::AudioManagment::AudioManager::Instance();
  ASSERT_NE(audio, nullptr);

  bool knocked = false;
  float backward = 0;
  SteerTo([&] { return start + Vec3(0, 0, 20); },
          [&] {
            if (player->CurrentActionState() == State::EnemyBlowOff && !knocked) {
              knocked = true;
              backward = player->m_Rigid->Velocity().z;
            }
            return knocked;
          },
          10);
  ASSERT_TRUE(knocked);
  EXPECT_LT(backward, -1);
  EXPECT_TRUE(player->IsBlowingAway());
  EXPECT_EQ(audio->PlayingCount(Common::AudioManagment::SEParam::SEType::SpinningTopCollide), 1);
  EXPECT_FALSE(bridge->ObjectList().front()->IsDestroyed());
  EXPECT_EQ(player->CurrentStep(), 1);

  // Not driven while flying; standing again once at rest.
  Lift();
  Frames(150);
  EXPECT_FALSE(player->IsBlowingAway());
  EXPECT_EQ(player->CurrentActionState(), State::Wait);
}

// A slow frame runs several physics steps: the steps after the knock-back must not drive the
// top on into the enemy before the frame's update has seen the new state.
TEST_F(PlayerTopTest, KnockBackHoldsThroughASlowFrame) {
  const Vec3 start = *Section(1)->GetBridgeStartPoint(BridgePasser::Player);
  player->GetTransform().SetPosition(start - Vec3(0, 0, 2));
  Frames(2);
  Drag({0, 200});
  Frames(2);
  bool knocked = false;
  for (int i = 0; i < 40 && !knocked; ++i) {
    Scene().world.RunFrame(0.1f);  // five physics steps
    knocked = player->IsBlowingAway();
  }
  ASSERT_TRUE(knocked);
  EXPECT_LT(player->m_Rigid->Velocity().z, -1);
}

// Stopped racing while flying: waiting at once, and the body flies on undriven to its rest.
TEST_F(PlayerTopTest, StoppedWhileFlying) {
  const Vec3 start = *Section(1)->GetBridgeStartPoint(BridgePasser::Player);
  player->GetTransform().SetPosition(start - Vec3(0, 0, 2));
  Frames(2);
  ASSERT_TRUE(SteerTo([&] { return start + Vec3(0, 0, 20); },
                      [&] { return player->CurrentActionState() == State::EnemyBlowOff; }, 10));
  player->SetActive(false);
  Frames(1);
  EXPECT_EQ(player->CurrentActionState(), State::Wait);
  EXPECT_TRUE(player->IsBlowingAway());
  EXPECT_LT(player->m_Rigid->Velocity().z, -1);
  Frames(150);
  EXPECT_FALSE(player->IsBlowingAway());
  EXPECT_EQ(player->CurrentActionState(), State::Wait);
}

// The label shows the level and the racer; at the highest level the level turns large and red,
// and the top leaves every material where it lies.
TEST_F(PlayerTopTest, LabelAndTheHighestLevel) {
  UIFollowUpLabel* label = player->UiLevelLabel();
  ASSERT_NE(label, nullptr);
  ASSERT_EQ(label->m_TextList.size(), 2u);
  engine::RichTextLabel* level = label->m_TextList[0].Get();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->Text(), "Lv.1");
  EXPECT_EQ(label->m_TextList[1].Get()->Text(), "Player");
  EXPECT_EQ(level->FontSize(), 36);
  UIFollowUpLabel* comLabel = Scene().com->UiLevelLabel();
  ASSERT_NE(comLabel, nullptr);
  EXPECT_EQ(comLabel->m_TextList[0].Get()->Text(), "");
  EXPECT_EQ(comLabel->m_TextList[1].Get()->Text(), "Lv.1");

  StageCommonMaterial* common = nullptr;
  ASSERT_TRUE(Scene().materials->TryGetCommonMaterial(common));
  common->GetTransform().SetPosition({0, -50, 0});
  for (int i = 0; i < 100 && player->HasNextStep(); ++i)
    player->OnStageCommonMaterialAcquisition(*common);
  EXPECT_EQ(player->CurrentStep(), Scene().steps->MaxLevel());
  EXPECT_EQ(level->Text(), "Lv." + std::to_string(Scene().steps->MaxLevel()));
  EXPECT_EQ(level->FontSize(), 50);
  EXPECT_EQ(level->Color(), (engine::ColorF{1, 0, 0, 1}));
  EXPECT_EQ(level->OutlineColor(), (engine::ColorF{1, 1, 1, 1}));
  EXPECT_FALSE(player->IsStageCommonMaterialAvailable(*common));
  const auto& lying = Section(0)->m_StageMaterialGenerator->StageMaterialListDic();
  ASSERT_FALSE(lying.at(BridgePasser::Player).empty());
  EXPECT_FALSE(player->IsStageMaterialAvailable(*lying.at(BridgePasser::Player).front()));
  Scene().materials->CommonRelease(*common);
}

// Level-up effects stay under their top once played. Set up after the scene has made its free
// effects, each top takes its own at once, so a level-up leaves the top's children as they were.
TEST(LevelUpEffectTest, TopsHoldTheirLevelUpEffectsFromTheStart) {
  engine::log::SetConsoleEnabled(false);
  race_test::RaceScene scene;
  scene.Frames(1);  // the effect manager fills its pools as the scene starts
  ASSERT_TRUE(scene.CreateStage(1));
  auto* effects = Common::EffectManagment::EffectManager::Instance();
  ASSERT_NE(effects, nullptr);
  StageCommonMaterial* common = nullptr;
  ASSERT_TRUE(scene.materials->TryGetCommonMaterial(common));
  common->GetTransform().SetPosition({0, -50, 0});

  const struct {
    SpinningTop::SpinningTopRacing* top;
    EffectParam::EffectType effect;
  } cases[] = {{scene.player, EffectParam::EffectType::SpinningTopPlayerLevelUp},
               {scene.com, EffectParam::EffectType::SpinningTopComLevelUp}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.effect));
    ASSERT_NE(c.top, nullptr);
    const auto& pool = effects->m_PoolEffect.at(c.effect);
    ASSERT_FALSE(pool.empty());
    for (const auto& effect : pool)
      EXPECT_EQ(effect.Get()->GetTransform().Parent(), &c.top->GetTransform());

    const std::vector<engine::Transform*> children = c.top->GetTransform().Children();
    const size_t made = pool.size();
    const int level = c.top->CurrentStep();
    for (int i = 0; i < 20 && c.top->CurrentStep() < level + 2; ++i)
      c.top->OnStageCommonMaterialAcquisition(*common);
    ASSERT_EQ(c.top->CurrentStep(), level + 2);
    EXPECT_EQ(c.top->GetTransform().Children(), children);
    EXPECT_EQ(pool.size(), made);
    int playing = 0;
    for (const auto& effect : pool) playing += effect.Get()->Owner().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(playing, 2);
  }
  scene.materials->CommonRelease(*common);
}

}  // namespace
