// One frame of a race: both tops racing on a built stage (the player steered by a virtual finger
// that keeps sweeping, the computer on its route), every course object, the physics step with
// trigger dispatch, and both state machines. Reports microseconds per frame, heap allocations per
// frame over the whole run, and per quiet frame (no pick-up, break, level change or fight, the
// only times labels rebuild their texts).
#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>

#include "../tests/support/RaceScene.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Log.h"
#include "support/CountingAllocator.h"

namespace {

struct Snapshot {
  int playerStock, comStock, playerStep, comStep, playerState, comState;
  size_t materials, commonMaterials;
  int sounds;
  bool operator==(const Snapshot&) const = default;
};

// Sounds started so far: every pick-up, break and collision starts one. The null audio backend
// keeps a record of each (a test aid that allocates), so such frames are not quiet.
int Sounds(race_test::RaceScene& scene) {
  auto* audio = scene.world.GetService<engine::AudioService>();
  auto* null = audio ? dynamic_cast<engine::NullAudioBackend*>(&audio->Backend()) : nullptr;
  return null ? static_cast<int>(null->TotalPlayed()) : 0;
}

Snapshot Take(race_test::RaceScene& scene) {
  return {scene.player->TotalMaterialNum(),
          scene.com->TotalMaterialNum(),
          scene.player->CurrentStep(),
          scene.com->CurrentStep(),
          static_cast<int>(scene.player->CurrentActionState()),
          static_cast<int>(scene.com->CurrentActionState()),
          scene.materials->MaterialPool()->ActiveList().size(),
          scene.materials->CommonMaterialPool()->ActiveList().size(),
          Sounds(scene)};
}

void BM_RaceFrame(benchmark::State& state) {
  engine::log::SetConsoleEnabled(false);
  race_test::RaceScene scene(7);
  if (!scene.CreateStage(static_cast<int>(state.range(0)))) {
    state.SkipWithError("no such stage");
    return;
  }
  scene.stage->SetActiveSpinnings(true);
  const engine::Vec2 origin{270, 300};
  scene.finger->PressAt(origin);
  int frame = 0;
  const auto steer = [&] {
    // Mostly forward, swinging across the course every few seconds.
    const float t = frame * race_test::RaceScene::kFrame;
    scene.finger->MoveTo(origin + engine::Vec2(110 * std::sin(t * 1.3f), 90));
    ++frame;
  };
  // Warm up: pools, effects and containers reach their working size.
  for (int i = 0; i < 900; ++i) {
    steer();
    scene.Frames(1);
  }

  const uint64_t startAllocs = bench::AllocationCount();
  uint64_t quietAllocs = 0;
  int64_t frames = 0, quietFrames = 0;
  std::optional<bench::AllocationTrace> trace(std::in_place);
  for (auto _ : state) {
    const Snapshot before = Take(scene);
    const uint64_t allocs = bench::AllocationCount();
    steer();
    scene.Frames(1);
    ++frames;
    if (Take(scene) == before) {
      ++quietFrames;
      quietAllocs += bench::AllocationCount() - allocs;
    }
  }
  trace.reset();
  state.counters["allocs_per_frame"] = double(bench::AllocationCount() - startAllocs) / frames;
  state.counters["quiet_frames"] = double(quietFrames);
  state.counters["allocs_per_quiet_frame"] = quietFrames ? double(quietAllocs) / quietFrames : 0.0;
  state.counters["com_section"] = scene.com->CurrentSectionNum() + 1;
  state.counters["com_level"] = scene.com->CurrentStep();
  state.counters["player_level"] = scene.player->CurrentStep();
}
// A minute of racing on the first and on the longest stage.
BENCHMARK(BM_RaceFrame)->Arg(1)->Arg(7)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
