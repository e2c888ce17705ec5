// The real game drawn offscreen: the title frame is not blank, and mid-race the player's top is
// drawn where the camera projects it. Skips where no GL context can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "autoplay/RaceRunner.h"
#include "content/Content.h"
#include "content/Runtime.h"
#include "course/Stage.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/platform/GameWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlRenderService.h"
#include "flow/GameManager.h"
#include "support/OffscreenWindow.h"
#include "support/TempFolder.h"
#include "tops/SpinningTopPlayer.h"

namespace {

// Gives each test its own world, runner and empty data folder, while the window comes from the
// base suite. Tests step the game with StepUntil and then take the drawn pixels with Read.
class GameFrameTest : public testsupport::OffscreenWindowSuite {
 protected:
  void SetUp() override {
    // Skipping leaves SetUp at once and the test body does not run, but gtest still calls
    // TearDown. There runner_ and world_ are still null, and resetting them does nothing.
    if (!window_) GTEST_SKIP() << "no offscreen GL context";
    dataDir_ = folder_.Path() / "data";
    std::filesystem::remove_all(dataDir_);
    // Starts from an empty folder, set as the data path before the world exists, so saved data
    // from an earlier test cannot change what is drawn.
    std::filesystem::create_directories(dataDir_);
    engine::Paths::SetPersistentDataPath(dataDir_.string());
    world_ = std::make_unique<engine::World>();
    content::RegisterAll(*world_);
    content::RuntimeOptions options;
    options.nullRender = false;
    content::InstallServices(*world_, options);
    render_ = world_->AddService<engine::gl::GlRenderService>();
    ASSERT_TRUE(render_->Ready());
    autoplay::RunnerOptions runnerOptions;
    runnerOptions.seed = 3;
    runner_ = std::make_unique<autoplay::RaceRunner>(*world_, runnerOptions);
    runner_->Boot();
  }
  void TearDown() override {
    // The runner was built on *world_, so it has to go before the world does.
    runner_.reset();
    world_.reset();
    std::filesystem::remove_all(dataDir_);
  }

  // Steps until the flow reaches `state` (then `extra` frames more); false if it never does.
  bool StepUntil(GameManager::GameState state, int extra = 0, int limit = 60 * 120) {
    // Checks the state after each step, so at least one step is always taken. The limit of 60 *
    // 120 = 7200 steps does not count the extra ones, and the state is not checked again after
    // those.
    for (int i = 0; i < limit; ++i) {
      runner_->Step();
      // Asked for anew after each step, since it can be null while the game is not there yet.
      GameManager* game = runner_->Game();
      if (game && game->CurrentState() == state) {
        for (int j = 0; j < extra; ++j) runner_->Step();
        return true;
      }
    }
    return false;
  }

  // Four bytes per pixel with the top row first, while RegionSum takes y from the bottom as the
  // projected screen point has it.
  struct Frame {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // Sum of channel values in a square around (x, y), y from the bottom.
    long RegionSum(int x, int y, int half) const {
      long sum = 0;
      for (int py = y - half; py <= y + half; ++py)
        for (int px = x - half; px <= x + half; ++px) {
          // Pixels outside the frame add nothing, so a square at the edge has a smaller sum.
          if (px < 0 || py < 0 || px >= width || py >= height) continue;
          // Flips the row: with height 100, y = 0 reads row 99, the last one stored. The cast
          // makes the product a size_t.
          const size_t i = (static_cast<size_t>(height - 1 - py) * width + px) * 4;
          sum += rgba[i] + rgba[i + 1] + rgba[i + 2];
        }
      return sum;
    }
  };
  Frame Read() {
    Frame f;
    // EXPECT and not ASSERT, because gtest's ASSERT macros work only in functions that return
    // void.
    EXPECT_TRUE(window_->ReadPixels(f.rgba, f.width, f.height));
    return f;
  }

  testsupport::TempFolder folder_;
  std::filesystem::path dataDir_;
  std::unique_ptr<engine::World> world_;
  engine::gl::GlRenderService* render_ = nullptr;
  std::unique_ptr<autoplay::RaceRunner> runner_;
};

TEST_F(GameFrameTest, TitleFrameIsNotBlank) {
  ASSERT_TRUE(StepUntil(GameManager::GameState::TitleWait, 5));
  const Frame f = Read();
  std::set<uint32_t> colours;
  // Samples one pixel in 97; the factor 4 keeps each sample on a red byte. A frame of one flat
  // colour would give a single entry.
  for (size_t i = 0; i + 3 < f.rgba.size(); i += 4 * 97)
    colours.insert(f.rgba[i] << 16 | f.rgba[i + 1] << 8 | f.rgba[i + 2]);
  EXPECT_GT(colours.size(), 20u) << "the title frame looks blank";
  EXPECT_GT(render_->DrawCallsLastFrame(), 5);
}

// Draws the same frozen moment with and without the top and compares the pixels around its
// projected position.
TEST_F(GameFrameTest, PlayerTopIsDrawnWhereTheCameraProjectsIt) {
  ASSERT_TRUE(StepUntil(GameManager::GameState::GameWait, 90));
  GameManager* game = runner_->Game();
  ASSERT_NE(game, nullptr);
  auto* top = game->m_Stage->Player();
  ASSERT_NE(top, nullptr);
  engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  // Freeze the world so that the second frame differs only by the hidden top.
  world_->GetTime().SetTimeScale(0);
  runner_->Step();
  // Projected after the frozen step, so the position matches the frame that is read next.
  const engine::Vec3 s = camera->WorldToScreenPoint(top->GetTransform().Position());
  ASSERT_GT(s.z, 0) << "the top is behind the camera";
  const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
  ASSERT_TRUE(x > 0 && y > 0 && x < engine::Screen::Width() && y < engine::Screen::Height())
      << "the top projects off screen at " << x << "," << y;
  const Frame with = Read();
  std::vector<engine::Renderer*> renderers;
  top->Owner().GetComponentsInChildren(renderers);
  ASSERT_FALSE(renderers.empty());
  // Hides the models but leaves the object active, so whatever follows the top, such as the
  // camera, still finds it.
  for (auto* r : renderers) r->SetEnabled(false);
  runner_->Step();
  const Frame without = Read();
  const long a = with.RegionSum(x, y, 6), b = without.RegionSum(x, y, 6);
  // The square is 13 x 13 pixels with 3 channels, so the threshold is 10140, a mean change of 20
  // per channel. The absolute value is taken because the top may be darker or brighter than what
  // is behind it.
  EXPECT_GT(std::abs(a - b), 13 * 13 * 3 * 20)
      << "nothing of the top is drawn at " << x << "," << y;
}

}  // namespace
