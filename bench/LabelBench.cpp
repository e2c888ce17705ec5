// Level labels over a crowded course: 200 labels following anchors that move every frame, with
// the UI event system and a canvas in the loop. Steady-state frames must not touch the heap.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "support/FrameCost.h"
#include "support/LabelCrowd.h"

namespace {

void BM_FollowUpLabels(benchmark::State& state) {
  constexpr int kLabels = 200;
  constexpr int kFrames = 1000;
  engine::log::SetConsoleEnabled(false);
  engine::World world;
  if (!bench::AddLabelCrowd(world, kLabels)) {
    state.SkipWithError("no label");
    return;
  }
  world.RunFrames(10);  // warm-up: starts, first queues

  bench::MeasureFrames(state, kFrames, [&] { world.RunFrame(1.0f / 60.0f); });
  engine::Templates::Clear();
}
BENCHMARK(BM_FollowUpLabels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
