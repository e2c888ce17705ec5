#pragma once
// The pause button, the pause screen and the race's pause control, on a canvas of their own
// above the race's screens and below the screen cover.
namespace engine {
class World;
}
class GameManager;
class GamePause;

namespace content {

GamePause* BuildPause(engine::World& world, GameManager& game);

}  // namespace content
