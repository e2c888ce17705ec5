#pragma once
// Times `frames` calls of `frame` per iteration and reports what one frame costs: ns_per_frame
// and allocs_per_frame, the heap allocations counted by the counting allocator.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "support/CountingAllocator.h"

namespace bench {

template <typename Frame>
void MeasureFrames(benchmark::State& state, int frames, Frame&& frame) {
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = AllocationCount();
    for (int i = 0; i < frames; ++i) frame();
    allocations += AllocationCount() - before;
  }
  const double total = static_cast<double>(state.iterations()) * frames;
  state.counters["ns_per_frame"] =
      benchmark::Counter(total, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / total;
}

}  // namespace bench
