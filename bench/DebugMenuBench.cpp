// The game on its title screen with the debug menu open over it: idle, and with a finger
// sweeping the stage slider back and forth (the label and the handle change every few frames).
// Neither may touch the heap once the menu has been opened.
#include <benchmark/benchmark.h>

#include <cmath>

#include "content/Content.h"
#include "content/DebugContent.h"
#include "content/Runtime.h"
#include "debug/DebugOption.h"
#include "debug/DebugSliderBase.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameManager.h"
#include "support/FrameCost.h"

namespace {

void BM_DebugMenuOpen(benchmark::State& state) {
  engine::log::SetConsoleEnabled(false);
  content::SetDebugMenuEnabled(true);
  engine::World world;
  content::RegisterAll(world);
  content::InstallServices(world);
  content::Boot(world);
  for (int i = 0; i < 600; ++i) {
    const GameManager* game = world.FindObjectOfType<GameManager>();
    if (game && game->CurrentState() == GameManager::GameState::TitleWait) break;
    world.RunFrame(1.0f / 60.0f);
  }
  DebugOption* option = world.FindObjectOfType<DebugOption>();
  // The menu's content is built when it first opens.
  if (option) option->OpenOrClose();
  if (!option || !option->StageSlider()) {
    state.SkipWithError("no debug menu");
    return;
  }
  world.RunFrame(1.0f / 60.0f);
  auto* finger = world.GetService<engine::InputService>()->Scripted();
  const engine::UiRect track =
      option->StageSlider()->Slider()->GetComponent<engine::RectTransform>()->WorldRect();
  const bool sweep = state.range(0) != 0;
  int frame = 0;
  const auto step = [&] {
    if (sweep) {
      const float t = 0.5f + 0.5f * std::sin(frame * 0.05f);
      const engine::Vec2 at(track.x + track.width * t, track.Center().y);
      if (frame == 0)
        finger->PressAt(at);
      else
        finger->MoveTo(at);
    }
    ++frame;
    world.RunFrame(1.0f / 60.0f);
  };
  // Warm-up: every label's text has been shown once, every buffer has its size.
  for (int i = 0; i < 300; ++i) step();
  int changes = 0;
  option->StageSlider()->Slider()->onValueChanged.Add([&](float) { ++changes; });
  bench::MeasureFrames(state, 1000, step);
  state.counters["slider_changes"] = changes;
  content::SetDebugMenuEnabled(false);
}
BENCHMARK(BM_DebugMenuOpen)->ArgName("sweep")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
