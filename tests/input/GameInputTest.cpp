// Pointer polling: press, hold and release flags, positions, and the movement in inches.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInputSource.h"
#include "input/GameInput.h"

namespace {
using engine::Vec2;
using engine::Vec3;

// One pointer scripted through the world's input service feeds both the world and `game`. The
// density is fixed at 100 dots per inch, so 100 pixels of travel read as one inch.
class GameInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input = world.AddService<engine::InputService>();
    pointer = input->Scripted();
    pointer->SetDpi(100);
    game.SetIsActive(true);
  }
  // The world has to run before `game` is updated: the scripted press, move or release is played
  // by the world's frame, and InputUpdate then reads the result.
  void Frame() {
    world.RunFrame(1.0f / 60.0f);
    game.InputUpdate();
  }
  engine::World world;
  engine::InputService* input = nullptr;
  engine::ScriptedInputSource* pointer = nullptr;
  GameInput game;
};

TEST_F(GameInputTest, TracksAPressFromDownToUp) {
  pointer->MousePressAt({100, 200});
  Frame();
  EXPECT_TRUE(game.IsTapDown());
  EXPECT_TRUE(game.IsTap());
  EXPECT_EQ(game.TapDownPos(), Vec3(100, 200, 0));
  EXPECT_EQ(game.GetDelta(), Vec2(0, 0));  // the press frame never moves

  pointer->MouseMoveTo({150, 180});
  Frame();
  EXPECT_FALSE(game.IsTapDown());
  EXPECT_EQ(game.BeforeTapPos(), Vec3(100, 200, 0));
  EXPECT_EQ(game.TapPos(), Vec3(150, 180, 0));
  // Movement is the pixel offset since the last frame divided by the density: (150 - 100) / 100 =
  // 0.5 and (180 - 200) / 100 = -0.2.
  EXPECT_EQ(game.GetDelta(), Vec2(0.5f, -0.2f));

  pointer->MouseRelease();
  Frame();
  EXPECT_TRUE(game.IsTapUp());
  EXPECT_FALSE(game.IsTap());
  EXPECT_EQ(game.TapPos(), Vec3(0, 0, 0));
  EXPECT_EQ(game.TapDownPos(), Vec3(0, 0, 0));
  EXPECT_EQ(game.GetDelta(), Vec2(0, 0));
}

TEST_F(GameInputTest, InactiveOnlyFollowsThePointerAndKeepsTheEdgeFlags) {
  pointer->MousePressAt({10, 20});
  Frame();
  game.SetIsActive(false);
  pointer->MouseMoveTo({30, 40});
  Frame();
  EXPECT_FALSE(game.IsTap());
  EXPECT_TRUE(game.IsTapDown());  // kept from the last active update
  EXPECT_EQ(game.TapPos(), Vec3(30, 40, 0));
  // While inactive, the previous position is set to the current one, so the two no longer differ.
  EXPECT_EQ(game.BeforeTapPos(), Vec3(30, 40, 0));
}

TEST_F(GameInputTest, StartsInactiveAndEmpty) {
  GameInput fresh;
  EXPECT_FALSE(fresh.IsActive());
  EXPECT_FALSE(fresh.IsTap() || fresh.IsTapDown() || fresh.IsTapUp());
  EXPECT_EQ(fresh.TapPos(), Vec3(0, 0, 0));
}

TEST_F(GameInputTest, UnknownScreenDensityGivesNoMovement) {
  // With a density of 0, the 80 pixel move below cannot be turned into inches. The expected result
  // is zero, not an infinite value.
  pointer->SetDpi(0);
  pointer->MousePressAt({10, 10});
  Frame();
  pointer->MouseMoveTo({90, 10});
  Frame();
  EXPECT_EQ(game.GetDelta(), Vec2(0, 0));
}

}  // namespace
