// A notched phone: every button the title and the result screens show stays inside the safe area.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSafeArea.h"
#include "flow/GameManager.h"
#include "flow_e2e/RaceWorld.h"

namespace {
using namespace race_test;
using GameState = GameManager::GameState;

class SafeAreaTest : public FreshDataDir {};

// The buttons that take taps now, each outside `area` by more than a pixel.
std::vector<engine::UiRect> ButtonsOutside(engine::World& world, const engine::UiRect& area) {
  std::vector<engine::Button*> buttons;
  world.FindObjectsOfType(buttons);
  std::vector<engine::UiRect> outside;
  for (const engine::Button* button : buttons) {
    if (!button->Owner().ActiveInHierarchy() || !button->IsInteractable()) continue;
    const auto* rect = button->Owner().GetComponent<engine::RectTransform>();
    if (!rect) continue;
    const engine::UiRect r = rect->WorldRect();
    if (r.XMin() < area.XMin() - 1 || r.YMin() < area.YMin() - 1 || r.XMax() > area.XMax() + 1 ||
        r.YMax() > area.YMax() + 1)
      outside.push_back(r);
  }
  return outside;
}

TEST_F(SafeAreaTest, TitleAndResultButtonsKeepClearOfTheInsets) {
  Game game(Idle());
  // A notch at the top, the home bar below, rounded corners at the sides.
  engine::ScreenSafeArea::SetInsets({90, 60, 20, 30});
  const engine::UiRect area = engine::ScreenSafeArea::SafeArea();
  game.runner->Boot();
  bool sawTitle = false, sawResult = false;
  for (int i = 0; i < 60 * 180 && !sawResult; ++i) {
    game.runner->Step();
    const GameManager* flow = game.runner->Game();
    if (!flow) continue;
    const GameState state = flow->CurrentState();
    if (state != GameState::TitleWait && state != GameState::ResultWait) continue;
    if (state == GameState::TitleWait && sawTitle) continue;
    (state == GameState::TitleWait ? sawTitle : sawResult) = true;
    for (const engine::UiRect& r : ButtonsOutside(game.world, area))
      ADD_FAILURE() << "state " << static_cast<int>(state) << ": button at " << r.x << "," << r.y
                    << " size " << r.width << "x" << r.height << " leaves the safe area";
  }
  EXPECT_TRUE(sawTitle);
  EXPECT_TRUE(sawResult);
}

}  // namespace
