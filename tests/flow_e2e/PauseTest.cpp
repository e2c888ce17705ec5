// Pausing a race through the real screens: the pause button, the frozen world and sound, going on
// where it stopped, starting the stage again, and a window that loses the focus.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "course/Stage.h"
#include "engine/audio/AudioService.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInputSource.h"
#include "flow/GameManager.h"
#include "flow/GamePause.h"
#include "flow/UIPause.h"
#include "flow_e2e/RaceWorld.h"
#include "tops/SpinningTopCom.h"
#include "tops/SpinningTopPlayer.h"
#include "ui/UIFollowUpLabel.h"
#include "ui/UIFollowUpLabelManager.h"
#include "ui/UIGainPopups.h"

namespace {
using namespace race_test;
using GameState = GameManager::GameState;
using BridgePasser = GameDefine::BridgePasser;

// Screen points of the pause screen's buttons on the 540 x 960 reference.
constexpr engine::Vec2 kPauseButton{486, 912};
constexpr engine::Vec2 kResume{270, 576};
constexpr engine::Vec2 kRetry{270, 451};

// Boots a fresh game for each test and drives it frame by frame, touching the screen through a
// scripted finger. The bot is idle, so nothing but the test presses the buttons and the rival is
// the one to win.
class PauseTest : public FreshDataDir {
 protected:
  void SetUp() override {
    FreshDataDir::SetUp();
    game = std::make_unique<Game>(Idle());
    game->runner->Boot();
    finger = game->world.GetService<engine::InputService>()->Scripted();
  }
  // The game goes before the base class tears down, the reverse of SetUp. The finger pointer came
  // from that game's input service, so it must not be used after this.
  void TearDown() override {
    game.reset();
    FreshDataDir::TearDown();
  }
  GameManager* Flow() { return game->runner->Game(); }
  GamePause* Pause() { return GamePause::InstanceOrNull(); }
  // Steps until the race has run `seconds` past its start.
  void PlayInto(float seconds) {
    // Waits at most 1800 frames for the race to start, and not at all if it is already running.
    // Flow() is tested first because there may be no manager yet.
    for (int i = 0; i < 60 * 30 && !(Flow() && Flow()->CurrentState() == GameState::GameWait); ++i)
      game->runner->Step();
    // A failed ASSERT here leaves only this helper; the calling test carries on with its next
    // line.
    ASSERT_TRUE(Flow() && Flow()->CurrentState() == GameState::GameWait);
    // Counted in frames at 60 a second, so 3 seconds are 180 steps.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) game->runner->Step();
  }
  // The press and the release each get a frame of their own, so the game sees the finger down
  // before it sees it lifted. A tap therefore costs two frames.
  void Tap(engine::Vec2 at) {
    finger->PressAt(at);
    game->runner->Step();
    finger->Release();
    game->runner->Step();
  }
  engine::Vec3 ComPosition() { return Flow()->m_Stage->Com1()->GetTransform().Position(); }
  bool SoundPaused() { return game->world.GetService<engine::AudioService>()->Paused(); }

  std::unique_ptr<Game> game;
  engine::ScriptedInputSource* finger = nullptr;
};

TEST_F(PauseTest, ThePauseButtonFreezesTheRaceUntilResumed) {
  game->runner->Step();
  ASSERT_NE(Pause(), nullptr);
  const UIPause* ui = game->world.FindObjectOfType<UIPause>();
  ASSERT_NE(ui, nullptr);
  PlayInto(3);
  ASSERT_TRUE(ui->IsPauseButtonShown());
  Tap(kPauseButton);
  ASSERT_TRUE(Pause()->IsPaused());
  EXPECT_TRUE(ui->IsScreenShown());
  EXPECT_FALSE(ui->IsPauseButtonShown());
  EXPECT_FLOAT_EQ(game->world.GetTime().TimeScale(), 0);
  EXPECT_TRUE(SoundPaused());

  const engine::Vec3 com = ComPosition();
  const double raceTime = game->world.GetTime().TimeSinceStart();
  for (int i = 0; i < 120; ++i) game->runner->Step();
  EXPECT_EQ(ComPosition(), com);
  EXPECT_EQ(game->world.GetTime().TimeSinceStart(), raceTime);
  EXPECT_EQ(Flow()->CurrentState(), GameState::GameWait);
  // Labels hold still over their tops, where they were.
  const UIFollowUpLabel* label = Flow()->m_Stage->Player()->UiLevelLabel();
  ASSERT_NE(label, nullptr);
  const engine::Vec3 at = label->GetTransform().Position();
  EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << at.x << ", " << at.y;
  // The dim is see-through, so the bright level labels and pickup pops are not drawn under it.
  const auto overlaysShown = [&] {
    const auto* labels = UIFollowUpLabelManager::InstanceIn(game->world);
    const auto* pops = UIGainPopups::InstanceIn(game->world);
    return std::pair(labels->m_target.Get()->Owner().ActiveInHierarchy(),
                     pops->m_Root.Get()->Owner().ActiveInHierarchy());
  };
  EXPECT_EQ(overlaysShown(), std::pair(false, false));

  Tap(kResume);
  EXPECT_EQ(overlaysShown(), std::pair(true, true));
  EXPECT_FALSE(Pause()->IsPaused());
  EXPECT_FALSE(ui->IsScreenShown());
  EXPECT_FLOAT_EQ(game->world.GetTime().TimeScale(), 1);
  EXPECT_FALSE(SoundPaused());
  for (int i = 0; i < 30; ++i) game->runner->Step();
  EXPECT_NE(ComPosition(), com) << "the rival races on";
  const autoplay::RaceRecord race = game->runner->RunRace();
  EXPECT_EQ(race.winner, BridgePasser::Com1) << race.Line();
}

// A finger that went down on a button and slid off onto the course belongs to the button: the
// top does not move, and the button, left, does not fire. A finger that went down on the course
// steers as before.
TEST_F(PauseTest, APressThatBeginsOnAButtonNeverSteers) {
  PlayInto(1);
  const engine::Vec3 before = Flow()->m_Stage->Player()->GetTransform().Position();
  finger->PressAt(kPauseButton);
  finger->MoveTo({270, 300});
  for (int i = 0; i < 60; ++i) game->runner->Step();
  EXPECT_FALSE(Pause()->IsPaused());
  const engine::Vec3 held = Flow()->m_Stage->Player()->GetTransform().Position();
  EXPECT_LT(glm::length(held - before), 0.01f) << "moved to " << held.x << ", " << held.z;
  finger->Release();
  game->runner->Step();

  finger->PressAt({270, 500});
  finger->MoveTo({270, 700});
  for (int i = 0; i < 60; ++i) game->runner->Step();
  finger->Release();
  const engine::Vec3 steered = Flow()->m_Stage->Player()->GetTransform().Position();
  EXPECT_GT(steered.z, held.z + 1) << "a drag up the screen drives the top on";
}

TEST_F(PauseTest, RetryStartsTheStageAgainWithoutRecordingARace) {
  PlayInto(3);
  Tap(kPauseButton);
  ASSERT_TRUE(Pause()->IsPaused());
  Tap(kRetry);
  EXPECT_FALSE(Pause()->IsPaused());
  EXPECT_FLOAT_EQ(game->world.GetTime().TimeScale(), 1);
  // The first RunRace returns the race that the retry cut short, as unfinished; only the second
  // plays the restarted stage to the goal. The save text is read between the two, before a
  // finished race could write anything.
  const autoplay::RaceRecord cut = game->runner->RunRace();
  EXPECT_FALSE(cut.Finished()) << cut.Line();
  EXPECT_TRUE(SaveText().empty()) << "a retried race writes nothing";
  const autoplay::RaceRecord again = game->runner->RunRace();
  EXPECT_EQ(again.stage, 1);
  EXPECT_TRUE(again.Finished()) << again.Line();
}

TEST_F(PauseTest, LosingTheFocusPausesOnlyARaceInProgress) {
  for (int i = 0; i < 600 && !(Flow() && Flow()->CurrentState() == GameState::TitleWait); ++i)
    game->runner->Step();
  ASSERT_NE(Pause(), nullptr);
  // The focus change is handed straight to the pause object, so no real window is involved. The
  // same call is ignored on the title and pauses once the race is running.
  Pause()->OnApplicationFocus(false);
  EXPECT_FALSE(Pause()->IsPaused()) << "on the title";
  PlayInto(1);
  Pause()->OnApplicationFocus(false);
  EXPECT_TRUE(Pause()->IsPaused());
  // Coming back shows the pause screen; the player decides when to go on.
  Pause()->OnApplicationFocus(true);
  EXPECT_TRUE(Pause()->IsPaused());
}

}  // namespace
