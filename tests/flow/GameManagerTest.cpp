// The race flow frame by frame on the real scenes: the order of the states and their frames, the
// title's tap and fade-out, and the fade-in that opens a race.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "course/Stage.h"
#include "course/StageSectionGoal.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/GameManager.h"
#include "flow/ResultStaging.h"
#include "flow_e2e/RaceWorld.h"
#include "tops/SpinningTopBase.h"
#include "ui/FadeManager.h"
#include "ui/UITitle.h"

namespace {
using namespace race_test;
using GameState = GameManager::GameState;
using BridgePasser = GameDefine::BridgePasser;

class GameManagerTest : public FreshDataDir {
 protected:
  // The state whose function ran in each frame of one whole race, up to the reload. A switch
  // shows at once in CurrentState and its function runs on the next frame; the very first frame
  // runs Init, which the flow switches to before its first update.
  std::vector<GameState> RaceStates(autoplay::RunnerOptions options) {
    Game game(options);
    game.runner->Boot();
    while (!game.runner->Game()) game.runner->Step();
    const int sceneId = game.world.ActiveSceneId();
    std::vector<GameState> ran;
    for (int i = 0; i < 60 * 180 && game.world.ActiveSceneId() == sceneId; ++i) {
      const GameState before = game.runner->Game()->CurrentState();
      ran.push_back(before == GameState::None ? GameState::Init : before);
      game.runner->Step();
    }
    EXPECT_NE(game.world.ActiveSceneId(), sceneId) << "the race never reloaded";
    return ran;
  }

  static std::vector<GameState> Runs(const std::vector<GameState>& states) {
    std::vector<GameState> runs;
    for (GameState s : states)
      if (runs.empty() || runs.back() != s) runs.push_back(s);
    return runs;
  }

  // Frames from the first tap on the title until the race starts, tapping again every
  // `againEvery` frames while the title fades out (0: once).
  int FramesFromTapToRace(int againEvery) {
    autoplay::RunnerOptions options;
    options.autoplay = false;
    Game game(options);
    game.runner->Boot();
    engine::ScriptedInputSource* finger = game.world.GetService<engine::InputService>()->Scripted();
    auto tap = [&] {
      finger->PressAt({270, 480});
      finger->Release();
    };
    int frame = 0, tapped = -1;
    for (; frame < 60 * 20; ++frame) {
      game.runner->Step();
      GameManager* flow = game.runner->Game();
      if (!flow) continue;
      const GameState state = flow->CurrentState();
      if (state == GameState::Game || state == GameState::GameWait) break;
      if (state != GameState::TitleWait) continue;
      UITitle* title = flow->m_UiTitle.Get();
      if (tapped < 0 && frame > 0) {
        tap();
        tapped = frame;
      } else if (tapped >= 0 && againEvery > 0 && (frame - tapped) % againEvery == 0) {
        EXPECT_TRUE(title->IsClicked());
        EXPECT_FALSE(title->m_Button->IsInteractable());
        tap();
      }
    }
    EXPECT_GE(tapped, 0);
    return frame - tapped;
  }
};

// Exit never gets a frame of its own: Reset's reload replaces the flow at the end of its frame.
TEST_F(GameManagerTest, EveryStateOfAWonRaceLastsAtLeastOneFrameInOrder) {
  const auto states = RaceStates(Winner());
  const std::vector<GameState> expected{
      GameState::Init,        GameState::SaveDataLoad,  GameState::DataLoad,
      GameState::StageCreate, GameState::FadeIn,        GameState::FadeInWait,
      GameState::Title,       GameState::TitleWait,     GameState::Game,
      GameState::GameWait,    GameState::ResultStaging, GameState::ResultStagingWait,
      GameState::Result,      GameState::ResultWait,    GameState::Reset,
  };
  EXPECT_EQ(Runs(states), expected);
}

TEST_F(GameManagerTest, ALostRaceSkipsTheWinStaging) {
  const auto runs = Runs(RaceStates(Idle()));
  const std::vector<GameState> tail{GameState::GameWait, GameState::ResultStaging,
                                    GameState::Result, GameState::ResultWait, GameState::Reset};
  ASSERT_GE(runs.size(), tail.size());
  EXPECT_EQ(std::vector<GameState>(runs.end() - static_cast<long>(tail.size()), runs.end()), tail);
}

TEST_F(GameManagerTest, TapsDuringTheTitleFadeOutChangeNothing) {
  const int once = FramesFromTapToRace(0);
  // The tap shows on the next frame; then one second of fade, then the switch to the race.
  EXPECT_GE(once, 60);
  EXPECT_LE(once, 66);
  EXPECT_EQ(FramesFromTapToRace(7), once);
}

TEST_F(GameManagerTest, TheTitleWaitsForTheFadeInToUncoverTheScreen) {
  autoplay::RunnerOptions options;
  options.autoplay = false;
  Game game(options);
  game.runner->Boot();
  int fadeWaitFrames = 0;
  bool titleSeen = false;
  for (int i = 0; i < 600 && !titleSeen; ++i) {
    game.runner->Step();
    GameManager* flow = game.runner->Game();
    if (!flow) continue;
    const FadeManager* fade = FadeManager::Instance();
    const auto* titleGroup = flow->m_UiTitle->Owner().GetComponent<engine::CanvasGroup>();
    switch (flow->CurrentState()) {
      case GameState::FadeIn:
        // The cover is complete when the race's flow asks for it to open.
        EXPECT_FLOAT_EQ(fade->Progress(), 1.0f);
        break;
      case GameState::FadeInWait:
        ++fadeWaitFrames;
        EXPECT_TRUE(fade->IsFading());
        EXPECT_FLOAT_EQ(titleGroup->Alpha(), 0.0f);
        break;
      case GameState::Title:
        EXPECT_FALSE(fade->IsFading());
        EXPECT_FLOAT_EQ(fade->Progress(), 0.0f);
        titleSeen = true;
        break;
      default:
        break;
    }
  }
  ASSERT_TRUE(titleSeen);
  // A full cover opens in a quarter of a second: about 15 frames of waiting.
  EXPECT_GE(fadeWaitFrames, 14);
  EXPECT_LE(fadeWaitFrames, 17);
}

// A press that begins while the opening fade still covers the title is kept: the title counts
// it as its tap as soon as it shows, so the race starts one title fade-out later. The order of
// the screens stays as it is: the title only shows once the cover has gone.
TEST_F(GameManagerTest, APressDuringTheOpeningFadeIsTheTitlesTap) {
  enum class Press { None, TapDuringFade, MouseClickDuringFade, HeldFromTheStart };
  struct Case {
    const char* name;
    Press press;
  };
  for (const Case& c :
       {Case{"no press", Press::None}, Case{"a tap during the fade", Press::TapDuringFade},
        Case{"a mouse click during the fade", Press::MouseClickDuringFade},
        Case{"a finger already down", Press::HeldFromTheStart}}) {
    SCOPED_TRACE(c.name);
    autoplay::RunnerOptions options;
    options.autoplay = false;
    Game game(options);
    engine::ScriptedInputSource* finger = game.world.GetService<engine::InputService>()->Scripted();
    if (c.press == Press::HeldFromTheStart) finger->PressAt({270, 480});
    game.runner->Boot();
    std::vector<GameState> runs;
    int fadeFrames = 0, titleFrame = -1, raceFrame = -1;
    for (int frame = 0; frame < 60 * 10 && raceFrame < 0; ++frame) {
      game.runner->Step();
      GameManager* flow = game.runner->Game();
      if (!flow) continue;
      const GameState state = flow->CurrentState();
      if (runs.empty() || runs.back() != state) runs.push_back(state);
      if (state == GameState::FadeInWait && ++fadeFrames == 5) {
        if (c.press == Press::TapDuringFade) {
          finger->PressAt({270, 480});
          finger->Release();
        } else if (c.press == Press::MouseClickDuringFade) {
          finger->MousePressAt({270, 480});
          finger->MouseRelease();
        }
      }
      if (state == GameState::TitleWait && titleFrame < 0) {
        titleFrame = frame;
        // Shown at full alpha, and already on its way out when a press was kept.
        EXPECT_EQ(flow->m_UiTitle->IsClicked(), c.press != Press::None);
      }
      if (state == GameState::Game) raceFrame = frame;
    }
    ASSERT_GE(titleFrame, 0);
    if (c.press == Press::None) {
      EXPECT_LT(raceFrame, 0) << "the race started without a tap";
      continue;
    }
    ASSERT_GE(raceFrame, 0);
    // The title's one-second fade-out, then the race.
    EXPECT_GE(raceFrame - titleFrame, 59);
    EXPECT_LE(raceFrame - titleFrame, 62);
    const std::vector<GameState> order{GameState::FadeIn, GameState::FadeInWait, GameState::Title,
                                       GameState::TitleWait, GameState::Game};
    ASSERT_GE(runs.size(), order.size());
    EXPECT_EQ(std::vector<GameState>(runs.end() - static_cast<long>(order.size()), runs.end()),
              order);
  }
}

}  // namespace

namespace {
using namespace race_test;
using GameState = GameManager::GameState;

// The win staging takes the stopped winner from where it stood onto the goal's point; a lost
// race is not staged.
TEST_F(GameManagerTest, OnlyAWinIsStagedByTheGlideOntoTheGoalPoint) {
  for (bool win : {true, false}) {
    SCOPED_TRACE(win ? "won" : "lost");
    Game game(win ? Winner() : Idle());
    game.runner->Boot();
    std::optional<engine::Vec3> stoppedAt;
    for (int i = 0; i < 60 * 180; ++i) {
      game.runner->Step();
      GameManager* flow = game.runner->Game();
      if (!flow) continue;
      const GameState state = flow->CurrentState();
      const Stage* stage = flow->m_Stage.Get();
      const auto* goal = stage->StageSectionGoal();
      if (!stoppedAt && state == GameState::ResultStaging)
        stoppedAt = goal->GoalSpinningTop()->GetTransform().Position();
      if (state != GameState::ResultWait) continue;
      ASSERT_TRUE(stoppedAt);
      const auto* staging = static_cast<const ResultStaging*>(flow->m_ResultStaging.Get());
      const engine::Vec3 now = goal->GoalSpinningTop()->GetTransform().Position();
      const engine::Vec3 point = goal->Point()->Position();
      if (win) {
        EXPECT_EQ(goal->GoalSpinningTop()->BridgePasser(), GameDefine::BridgePasser::Player);
        // The body keeps what speed it had between the glide's placements, so "near" rather
        // than within one step.
        EXPECT_TRUE(staging->m_IsStart);
        EXPECT_LT(glm::length(now - point), 0.5f);
        EXPECT_GT(glm::length(*stoppedAt - point), 1.0f);
      } else {
        EXPECT_EQ(goal->GoalSpinningTop()->BridgePasser(), GameDefine::BridgePasser::Com1);
        EXPECT_FALSE(staging->m_IsStart);
        EXPECT_GT(glm::length(now - point), 0.01f);
      }
      break;
    }
    ASSERT_TRUE(stoppedAt);
  }
}

}  // namespace
