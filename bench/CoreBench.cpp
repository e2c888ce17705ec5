// Frame-loop cost: 10,000 components updated for 1,000 frames.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "support/FrameCost.h"

namespace {

// Gives each of 10,000 objects one component whose Update does a single multiply and add, so the
// measured frames are mostly the world's own loop.
struct Spinner : engine::Behaviour {
  float angle = 0;
  void Update() override { angle += 90.0f * GetWorld().GetTime().DeltaTime(); }
};

void BM_ComponentUpdates(benchmark::State& state) {
  constexpr int kComponents = 10000;
  constexpr int kFrames = 1000;
  engine::World world;
  for (int i = 0; i < kComponents; ++i) world.CreateObject("s")->AddComponent<Spinner>();
  world.RunFrames(10);  // warm-up: starts, first-frame queues
  bench::MeasureFrames(state, kFrames, [&] { world.RunFrame(1.0f / 60.0f); });
  const double updates = static_cast<double>(state.iterations()) * kFrames * kComponents;
  // An inverted rate is elapsed seconds divided by updates, not a ready nanosecond figure; one
  // iteration contributes 1,000 * 10,000 = 10,000,000 updates.
  state.counters["ns_per_update"] =
      benchmark::Counter(updates, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComponentUpdates)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
