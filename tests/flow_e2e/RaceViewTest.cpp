// Level labels over whole races, through the real screens: each label shows where its target
// is from its first frame, no two shown labels overlap, the rival's label stays whole on screen
// and turns into an edge marker while the rival is out of sight.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "course/Stage.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiRect.h"
#include "flow/CameraManager.h"
#include "flow/GameManager.h"
#include "flow_e2e/RaceWorld.h"
#include "tops/SpinningTopBase.h"
#include "tops/SpinningTopCom.h"
#include "tops/SpinningTopPlayer.h"
#include "ui/UIFollowUpLabel.h"
#include "ui/UIFollowUpLabelLayout.h"
#include "ui/UIFollowUpLabelManager.h"

namespace {
using namespace race_test;
using GameState = GameManager::GameState;

bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
  // Half a pixel of rounding is not an overlap.
  constexpr float e = 0.5f;
  return a.XMin() + e < b.XMax() && b.XMin() + e < a.XMax() && a.YMin() + e < b.YMax() &&
         b.YMin() + e < a.YMax();
}

bool Inside(const engine::UiRect& r, const engine::UiRect& screen) {
  constexpr float e = 1.0f;
  return r.XMin() >= screen.XMin() - e && r.YMin() >= screen.YMin() - e &&
         r.XMax() <= screen.XMax() + e && r.YMax() <= screen.YMax() + e;
}

// The labels drawn this frame, with where they cover the screen.
std::vector<std::pair<const UIFollowUpLabel*, engine::UiRect>> Shown() {
  std::vector<std::pair<const UIFollowUpLabel*, engine::UiRect>> out;
  const UIFollowUpLabelManager* manager = UIFollowUpLabelManager::Instance();
  if (!manager || !manager->Pool()) return out;
  for (const UIFollowUpLabel* label : manager->Pool()->ActiveList()) {
    engine::UiRect box;
    if (label->Owner().ActiveInHierarchy() && UIFollowUpLabelLayout::ScreenBox(*label, box))
      out.emplace_back(label, box);
  }
  return out;
}

// After a NEXT and after a RETRY, the player's label stands over its top on every frame of the
// new race's opening, the fade-in included.
TEST_F(FreshDataDir, ALabelShowsOverItsTargetFromItsFirstFrame) {
  for (const bool win : {true, false}) {
    Game game(win ? Winner(2) : Idle(2));
    const autoplay::RaceRecord first = game.runner->RunRace();
    ASSERT_TRUE(first.Finished()) << first.Line();
    int checked = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
      GameManager* flow = game.runner->Game();
      const Stage* stage = flow ? flow->m_Stage.Get() : nullptr;
      const SpinningTop::SpinningTopPlayer* top = stage ? stage->Player() : nullptr;
      if (top) {
        const UIFollowUpLabel* label = top->UiLevelLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->Owner().ActiveInHierarchy()) << "frame " << frame;
        const engine::Vec3 at = label->GetTransform().Position();
        const engine::Vec3 p = label->Camera()->WorldToScreenPoint(label->TargetDrawnPosition());
        EXPECT_LT(glm::length(engine::Vec2(at) - engine::Vec2(p)), 30.0f)
            << (win ? "after NEXT" : "after RETRY") << ", frame " << frame << ": label at " << at.x
            << ", " << at.y << ", its top at " << p.x << ", " << p.y;
        ++checked;
        if (flow->CurrentState() == GameState::GameWait) break;
      }
      game.runner->Step();
    }
    EXPECT_GT(checked, 10);
  }
}

struct ScreenCase {
  int width, height;
};

class WholeRaceLabels : public FreshDataDir, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(WholeRaceLabels, ShownLabelsNeverOverlapAndTheRivalsStaysWhole) {
  autoplay::RunnerOptions o = Winner();
  o.debugStage = 7;
  Game game(o);
  game.runner->Boot();
  engine::Screen::SetSize(GetParam().width, GetParam().height);
  const engine::UiRect screen{0, 0, static_cast<float>(GetParam().width),
                              static_cast<float>(GetParam().height)};
  int racing = 0, pinned = 0;
  for (int frame = 0; frame < 60 * 120; ++frame) {
    game.runner->Step();
    GameManager* flow = game.runner->Game();
    if (!flow) continue;
    if (flow->CurrentState() == GameState::ResultStaging) break;
    const Stage* stage = flow->m_Stage.Get();
    const auto shown = Shown();
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j)
        ASSERT_FALSE(Overlap(shown[i].second, shown[j].second))
            << "frame " << frame << ": \"" << shown[i].first->m_TextList[1]->Text() << "\" and \""
            << shown[j].first->m_TextList[1]->Text() << "\"";
    if (flow->CurrentState() != GameState::GameWait || !stage || !stage->Com1()) continue;
    ++racing;
    const UIFollowUpLabel* rival = stage->Com1()->UiLevelLabel();
    ASSERT_NE(rival, nullptr);
    engine::UiRect box;
    ASSERT_TRUE(UIFollowUpLabelLayout::ScreenBox(*rival, box));
    EXPECT_TRUE(Inside(box, screen)) << "frame " << frame << ": the rival's label is cut";
    const engine::Vec3 p = rival->Camera()->WorldToScreenPoint(rival->TargetDrawnPosition());
    const bool offScreen = !(p.z > 0) || !screen.Contains({p.x, p.y});
    EXPECT_EQ(rival->IsPinnedToEdge(), offScreen) << "frame " << frame;
    pinned += offScreen ? 1 : 0;
  }
  EXPECT_GT(racing, 600);
  // The winner leaves the rival behind, out of the view.
  EXPECT_GT(pinned, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, WholeRaceLabels,
                         ::testing::Values(ScreenCase{540, 960}, ScreenCase{1080, 2400},
                                           ScreenCase{960, 540}),
                         [](const auto& shape) {
                           return std::to_string(shape.param.width) + "x" +
                                  std::to_string(shape.param.height);
                         });

}  // namespace

namespace {
using namespace race_test;

// At the start both tops are in view on every screen shape, each large (a fifth of the screen's
// shorter side), and the race itself opens on the camera behind the player's top.
TEST_P(WholeRaceLabels, BothTopsShowAtTheStart) {
  Game game(Idle());
  game.runner->Boot();
  engine::Screen::SetSize(GetParam().width, GetParam().height);
  for (int i = 0; i < 60 * 30; ++i) {
    GameManager* flow = game.runner->Game();
    if (flow && flow->CurrentState() == GameManager::GameState::TitleWait) break;
    game.runner->Step();
  }
  const Stage* stage = game.runner->Game()->m_Stage.Get();
  const UIFollowUpLabel* label = stage->Player()->UiLevelLabel();
  const engine::UiRect screen{0, 0, static_cast<float>(GetParam().width),
                              static_cast<float>(GetParam().height)};
  for (const SpinningTop::SpinningTopBase* top :
       {static_cast<const SpinningTop::SpinningTopBase*>(stage->Player()),
        static_cast<const SpinningTop::SpinningTopBase*>(stage->Com1())}) {
    // The whole top: its centre and a body's width to either side.
    float left = 0, right = 0;
    for (float dx : {-0.6f, 0.0f, 0.6f}) {
      const engine::Vec3 p = label->Camera()->WorldToScreenPoint(top->GetTransform().Position() +
                                                                 engine::Vec3(dx, 0, 0));
      EXPECT_TRUE(p.z > 0 && screen.Contains({p.x, p.y})) << p.x << ", " << p.y;
      (dx < 0 ? left : right) = p.x;
    }
    const int shorter = std::min(GetParam().width, GetParam().height);
    EXPECT_GT(right - left, 0.2f * static_cast<float>(shorter)) << "a top stands small";
  }
  // On the title only the tops' own labels show: an obstacle's would sit on the logo.
  for (const UIFollowUpLabel* shown : UIFollowUpLabelManager::Instance()->Pool()->ActiveList()) {
    if (!shown->Owner().ActiveInHierarchy()) continue;
    EXPECT_TRUE(shown == label || shown == stage->Com1()->UiLevelLabel())
        << "an obstacle's label shows on the title";
  }
  for (int i = 0; i < 60 * 30; ++i) {
    GameManager* flow = game.runner->Game();
    if (flow && flow->CurrentState() == GameManager::GameState::GameWait) break;
    game.runner->Step();
  }
  ASSERT_NE(CameraManager::Instance(), nullptr);
  EXPECT_EQ(CameraManager::Instance()->CurrentCameraMode(), CameraManager::CameraMode::Back);
}

}  // namespace

namespace {
using namespace race_test;

// When the player wins, the camera comes round in front of its top: the goal arch the top has
// just passed stays behind it instead of standing between the camera and the top.
TEST_F(FreshDataDir, TheWinCameraFramesTheWinnerFromTheFront) {
  Game game(Winner());
  game.runner->Boot();
  bool result = false;
  for (int frame = 0; frame < 60 * 180 && !result; ++frame) {
    game.runner->Step();
    GameManager* flow = game.runner->Game();
    result = flow && flow->CurrentState() == GameManager::GameState::ResultWait;
  }
  ASSERT_TRUE(result);
  const Stage* stage = game.runner->Game()->m_Stage.Get();
  const engine::Camera* camera = UIFollowUpLabelManager::Instance()->Camera();
  const engine::Vec3 top = stage->Player()->GetTransform().Position();
  const engine::Vec3 eye = camera->GetTransform().Position();
  EXPECT_GT(eye.z, top.z + 2) << "the camera stands behind the top, the arch between them";
  const engine::Vec3 p = camera->WorldToScreenPoint(top);
  EXPECT_NEAR(p.x / engine::Screen::Width(), 0.5f, 0.2f);
  EXPECT_GT(p.y / engine::Screen::Height(), 0.2f);
  EXPECT_LT(p.y / engine::Screen::Height(), 0.8f);
}

}  // namespace
