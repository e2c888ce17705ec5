// A finger held still on a straight drag carries the top into its own bridge: a top pressed on
// a corner of a bridge mouth glances into it instead of standing there for good.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "course/Stage.h"
#include "course/StageBridge.h"
#include "course/StageSection.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Rigidbody.h"
#include "flow/GameManager.h"
#include "flow_e2e/RaceWorld.h"
#include "settings/StageSettingsDataList.h"
#include "tops/SpinningTopCom.h"
#include "tops/SpinningTopPlayer.h"

namespace {
using namespace race_test;
using GameState = GameManager::GameState;
using BridgePasser = GameDefine::BridgePasser;

// A drag straight up the screen, held still.
constexpr engine::Vec2 kDragFrom{270, 300};
constexpr engine::Vec2 kDragTo{270, 500};
// Past the mouth and clear of the first obstacle's break area.
constexpr float kInside = 1.5f;

class BridgeMouthTest : public FreshDataDir {
 protected:
  void Start(autoplay::RunnerOptions options) {
    game = std::make_unique<Game>(options);
    game->runner->Boot();
    finger = game->world.GetService<engine::InputService>()->Scripted();
    for (int i = 0; i < 60 * 30 && !Racing(); ++i) game->runner->Step();
    ASSERT_TRUE(Racing());
  }
  bool Racing() {
    GameManager* flow = game->runner->Game();
    return flow && flow->CurrentState() == GameState::GameWait;
  }
  Stage& Course() { return *game->runner->Game()->m_Stage.Get(); }
  engine::Vec3 Top() { return Course().Player()->GetTransform().Position(); }
  void HoldStraight() {
    finger->PressAt(kDragFrom);
    finger->MoveTo(kDragTo);
  }
  // Steps until the top is past `z` or `frames` ran out; whether it got there.
  bool ReachesZ(float z, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (Top().z > z) return true;
      game->runner->Step();
    }
    return Top().z > z;
  }

  std::unique_ptr<Game> game;
  engine::ScriptedInputSource* finger = nullptr;
};

// The reported race: from the start the player's top runs straight onto the corner of its first
// bridge's mouth.
TEST_F(BridgeMouthTest, AStraightDragFromTheStartEntersTheFirstBridge) {
  autoplay::RunnerOptions o = Idle();
  o.seed = 7;
  Start(o);
  HoldStraight();
  const StageBridge* first = nullptr;
  for (const StageSection* section : Course().StageSectionList())
    for (const StageBridge* bridge : section->BridgeList())
      if (!first && bridge->BridgeData().BridgePasser() == BridgePasser::Player) first = bridge;
  ASSERT_NE(first, nullptr);
  const float mouth = first->GetTransform().Position().z;
  EXPECT_TRUE(ReachesZ(mouth + kInside, 60 * 12)) << "stands at " << Top().x << ", " << Top().z;
}

// Every mouth of every shipped stage, the top set down before it at offsets across the opening
// and a little past its edges.
TEST_F(BridgeMouthTest, EveryMouthTakesATopDrivenStraightAtIt) {
  const int stages = StageSettings::StageSettingsDataList::Shipped()->StageMax();
  for (int stage = 1; stage <= stages; ++stage) {
    autoplay::RunnerOptions o = Idle();
    o.debugStage = stage;
    Start(o);
    // The rival stays at the start, out of the way.
    Course().Com1()->SetActive(false);
    for (const StageSection* section : Course().StageSectionList()) {
      for (const StageBridge* bridge : section->BridgeList()) {
        if (bridge->BridgeData().BridgePasser() != BridgePasser::Player) continue;
        const engine::Vec3 mouth = bridge->GetTransform().Position();
        for (float dx : {-1.7f, -1.45f, -0.9f, 0.0f, 0.9f, 1.45f, 1.7f}) {
          finger->Release();
          game->runner->Step();
          auto* top = Course().Player();
          top->GetTransform().SetPosition({mouth.x + dx, Top().y, mouth.z - 3});
          if (auto* body = top->GetComponent<engine::Rigidbody>()) body->SetVelocity({0, 0, 0});
          game->runner->Step();
          HoldStraight();
          EXPECT_TRUE(ReachesZ(mouth.z + kInside, 60 * 4))
              << "stage " << stage << ", mouth at " << mouth.x << ", " << mouth.z << ", offset "
              << dx << ": stands at " << Top().x << ", " << Top().z;
        }
      }
    }
    finger->Release();
    game.reset();
  }
}

}  // namespace
