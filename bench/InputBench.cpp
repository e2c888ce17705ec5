// Input cost per frame: a bot's virtual finger dragging in circles, folded into a frame and read
// by the touch controller. Steady-state frames must not touch the heap.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInputSource.h"
#include "input/TouchController.h"
#include "support/FrameCost.h"

namespace {

void BM_DragFrames(benchmark::State& state) {
  constexpr int kFrames = 1000;
  engine::World world;
  auto* input = world.AddService<engine::InputService>();
  engine::ScriptedInputSource& finger = *input->Scripted();
  auto* touch =
      world.CreateObject("Touch")->AddComponent<Common::TouchManagment::TouchController>();
  finger.PressAt({270, 300});
  world.RunFrames(10);  // warm-up: starts, first queues
  float angle = 0;
  bench::MeasureFrames(state, kFrames, [&] {
    angle += 0.05f;
    finger.MoveTo({270 + 120 * std::cos(angle), 300 + 120 * std::sin(angle)});
    world.RunFrame(1.0f / 60.0f);
    benchmark::DoNotOptimize(touch->GetSwipeDirection());
  });
}
BENCHMARK(BM_DragFrames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
