// Level labels over a crowded course: 200 labels following anchors that move every frame, with
// the UI event system and a canvas in the loop. Steady-state frames must not touch the heap.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "support/CountingAllocator.h"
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

  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = bench::AllocationCount();
    world.RunFrames(kFrames);
    allocations += bench::AllocationCount() - before;
  }
  state.counters["ns_per_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kFrames,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * kFrames);
  engine::Templates::Clear();
}
BENCHMARK(BM_FollowUpLabels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
