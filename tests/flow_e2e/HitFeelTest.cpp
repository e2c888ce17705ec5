// What a hit and a pickup look like is only a look: hit-stops and shakes leave the race as it
// was, and the pickups' pops stay within their pool for a whole race.
#include <gtest/gtest.h>

#include <algorithm>

#include "course/Stage.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/InterpolatedBody.h"
#include "feedback/ImpactFeel.h"
#include "flow/GameManager.h"
#include "flow/UIRaceHud.h"
#include "flow_e2e/RaceWorld.h"
#include "tops/SpinningTopCom.h"
#include "tops/SpinningTopPlayer.h"
#include "ui/UIGainPopups.h"

namespace {
using namespace race_test;
using GameState = GameManager::GameState;

bool Racing(Game& game) {
  GameManager* flow = game.runner->Game();
  return flow && flow->CurrentState() == GameState::GameWait;
}

bool Decided(Game& game) {
  GameManager* flow = game.runner->Game();
  return flow && flow->CurrentState() > GameState::GameWait;
}

// The same race twice, side by side; the second also gets a hard hit's hold and shake every
// 20 racing frames. Frame for frame the tops stand in the same place and the goal comes on the
// same frame, while the second one's picture did hold and shake.
TEST_F(FreshDataDir, HitStopsAndShakesLeaveTheRaceAsItWas) {
  Game plain(Winner()), felt(Winner());
  plain.runner->Boot();
  felt.runner->Boot();
  int frame = 0, kicks = 0, heldFrames = 0, drawnApart = 0, shaken = 0;
  for (; frame < 60 * 150 && !(Decided(plain) && Decided(felt)); ++frame) {
    if (Racing(felt) && frame % 20 == 0) {
      engine::WorldScope scope(felt.world);
      ImpactFeel::Play(ImpactFeel::kFightLost);
      ++kicks;
    }
    plain.runner->Step();
    felt.runner->Step();
    ASSERT_EQ(Decided(plain), Decided(felt)) << "frame " << frame;
    if (!Racing(plain) || !Racing(felt)) continue;
    const Stage* a = plain.runner->Game()->m_Stage.Get();
    const Stage* b = felt.runner->Game()->m_Stage.Get();
    ASSERT_TRUE(a && b && a->Player() && b->Player() && a->Com1() && b->Com1());
    ASSERT_EQ(a->Player()->GetTransform().Position(), b->Player()->GetTransform().Position())
        << "frame " << frame;
    ASSERT_EQ(a->Com1()->GetTransform().Position(), b->Com1()->GetTransform().Position())
        << "frame " << frame;
    heldFrames += engine::InterpolatedBody::DrawnPosesHeld(felt.world);
    const auto drawn = [](const Stage& s) {
      return engine::InterpolatedBody::DrawnPositionOf(s.Player()->GetTransform());
    };
    drawnApart += drawn(*a) != drawn(*b);
    engine::WorldScope scope(felt.world);
    const engine::Camera* camera = engine::Camera::Main();
    const auto* rig = camera ? camera->GetComponent<engine::CameraRig>() : nullptr;
    shaken += rig && rig->ShakeOffset() != engine::Vec2(0.0f);
  }
  ASSERT_TRUE(Decided(plain)) << "no goal in " << frame << " frames";
  const auto* timeA = plain.world.FindObjectOfType<UIRaceHud>();
  const auto* timeB = felt.world.FindObjectOfType<UIRaceHud>();
  ASSERT_TRUE(timeA && timeB);
  EXPECT_EQ(timeA->RaceTime(), timeB->RaceTime());
  EXPECT_GT(kicks, 50);
  EXPECT_GT(heldFrames, kicks * 2);
  EXPECT_GT(drawnApart, kicks);
  EXPECT_GT(shaken, kicks * 5);
}

TEST_F(FreshDataDir, PickupPopsStayWithinTheirPoolForAWholeRace) {
  Game game(Winner());
  game.runner->Boot();
  const UIGainPopups* pops = nullptr;
  int most = 0, shownFrames = 0;
  size_t pool = 0;
  for (int i = 0; i < 60 * 150 && !Decided(game); ++i) {
    game.runner->Step();
    if (!Racing(game)) continue;
    pops = UIGainPopups::InstanceIn(game.world);
    ASSERT_NE(pops, nullptr);
    if (pool == 0) pool = pops->m_Pops.size();
    ASSERT_GT(pool, 0u);
    ASSERT_EQ(pops->m_Pops.size(), pool);
    // Nothing made during the race: the pops' parent holds the same objects throughout.
    ASSERT_EQ(static_cast<size_t>(pops->m_Root.Get()->GetTransform().ChildCount()), pool);
    ASSERT_LE(static_cast<size_t>(pops->ShowingCount()), pool) << "frame " << i;
    most = std::max(most, pops->ShowingCount());
    shownFrames += pops->ShowingCount() > 0;
  }
  ASSERT_TRUE(Decided(game));
  // The player did collect, and a burst kept more than one pop in the air at once.
  EXPECT_GT(shownFrames, 60);
  EXPECT_GE(most, 2);
}

}  // namespace
