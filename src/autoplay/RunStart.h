#pragma once
// Who plays a run, once its world has its content and services: the bot, or the player's finger
// from the window's events; then the boot. The desktop and the browser start the same way, so
// their runs and race lines agree.
#include <cstdint>
#include <memory>
#include <optional>

#include "autoplay/RaceRunner.h"

namespace engine {
class GameWindow;
class SdlInputSource;
class World;
}  // namespace engine

namespace autoplay {

struct RunStart {
  // The bot holds the finger; otherwise the player (or a script, or nobody) does.
  bool botPlays = false;
  uint64_t seed = 1;  // the bot's run
  float skill = AutoPlayerSettings{}.skill;
  // Played first, as the debug menu's stage chooser does (overrides the save once).
  std::optional<int> stage;
  // The player's finger follows this window's mouse, keys and touches, and the race pauses when
  // it loses focus. None: headless, or a script holds the finger.
  engine::GameWindow* playerWindow = nullptr;
  // The finger is a finger or the mouse, whichever went down last from rest.
  bool followDevice = false;
  // Drag deltas are measured in inches; for displays that do not say their dpi.
  float fallbackDpi = 96.0f;
};

struct StartedRun {
  std::unique_ptr<RaceRunner> bot;                // steps the world in the bot's runs
  engine::SdlInputSource* playerInput = nullptr;  // the window's, where it feeds the finger
};

// Boots `world` (content registered, services installed) with its player as `start` says.
StartedRun StartRun(engine::World& world, const RunStart& start);

}  // namespace autoplay
