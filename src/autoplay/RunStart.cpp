/*
 * Installs whoever holds the finger and only then boots the world. A bot run hands both steps to
 * RaceRunner, and bot play takes precedence over a player window.
 */
#include "autoplay/RunStart.h"

#include <utility>

#include "content/Runtime.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/SdlInputSource.h"
#include "engine/platform/GameWindow.h"
#include "flow/GamePause.h"

namespace autoplay {

StartedRun StartRun(engine::World& world, const RunStart& start) {
  StartedRun run;
  auto* input = world.GetService<engine::InputService>();
  if (start.botPlays) {
    RunnerOptions race;
    race.seed = start.seed;
    race.debugStage = start.stage;
    race.bot.skill = start.skill;
    run.bot = std::make_unique<RaceRunner>(world, race);
  } else if (input && start.playerWindow) {
    auto sdl = std::make_unique<engine::SdlInputSource>();
    sdl->SetDesktop(true);
    sdl->SetFollowDevice(start.followDevice);
    const float dpi = engine::SdlInputSource::QueryDisplayDpi();
    // A display that reports no positive dpi gets the fallback.
    sdl->SetDpi(dpi > 0 ? dpi : start.fallbackDpi);
    // The input service owns the source once it is moved below; the event handler and the caller
    // keep this plain pointer, so the source must outlive their use of it.
    engine::SdlInputSource* source = sdl.get();
    run.playerInput = source;
    start.playerWindow->SdlEvents().Add([source](const SDL_Event& e) { source->HandleEvent(e); });
    input->SetSource(std::move(sdl));
    // A player who looks away (another window, another tab) finds the race paused; the bot
    // never does.
    start.playerWindow->FocusEvents().Add([](bool hasFocus) {
      if (GamePause* pause = GamePause::InstanceOrNull()) pause->OnApplicationFocus(hasFocus);
    });
  }
  if (run.bot) {
    // RaceRunner::Boot applies the stage itself, so only the other branch chooses it.
    run.bot->Boot();
  } else {
    content::Boot(world);
    if (start.stage) ChooseDebugStage(*start.stage);
  }
  return run;
}

}  // namespace autoplay
