// Race frames on the real game flow: the whole game boots headless, the autoplay bot taps the
// title and steers the player's top through the touch path, the computer's top runs its route,
// the camera rig follows, and the flow runs as in `spinrace --headless --autoplay`. Every race
// frame (from the start signal to the goal) is timed on its own, in processor time; the benchmark
// reports the median and the 99th percentile, how many frames had a fight, a pick-up, a smash or a
// level-up, and the allocations (operator new and malloc alike) of the frames once the race is
// warm.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <optional>
#include <vector>

#include "course/Enemy.h"
#include "course/Stage.h"
#include "course/Wall.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/CountingAllocator.h"
#include "support/RaceFlow.h"
#include "tops/SpinningTopCom.h"
#include "tops/SpinningTopFightArea.h"
#include "tops/SpinningTopPlayer.h"

namespace {

// The frame's own processor time: on a shared machine, wall time also counts other programs.
double ThreadMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}
using GameState = GameManager::GameState;

// What happened in the course between two frames.
struct Watch {
  SpinningTop::SpinningTopRacing* tops[2] = {};
  std::vector<Wall*> walls;
  std::vector<Enemy*> enemies;
  int fights = 0;  // raised by the tops' fight areas
  engine::Ref<SpinningTop::SpinningTopFightArea> areas[2];
  engine::EventHandle fightHandles[2] = {};

  explicit Watch(Stage& stage) {
    tops[0] = stage.Player();
    tops[1] = stage.Com1();
    for (engine::Transform* root : stage.GetWorld().Roots()) {
      root->Object().GetComponentsInChildren(walls, true);
      root->Object().GetComponentsInChildren(enemies, true);
    }
    for (int i = 0; i < 2; ++i)
      if (tops[i] && tops[i]->m_FightArea) {
        areas[i] = tops[i]->m_FightArea;
        fightHandles[i] =
            areas[i]->OnFightEvent.Add([this](SpinningTop::SpinningTopFightArea&) { ++fights; });
      }
  }
  ~Watch() {
    for (int i = 0; i < 2; ++i)
      if (areas[i]) areas[i]->OnFightEvent.Remove(fightHandles[i]);
  }
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

  struct Sample {
    int fights = 0, materials[2] = {}, steps[2] = {}, smashed = 0;
  };
  Sample Take() const {
    Sample s;
    s.fights = fights;
    for (int i = 0; i < 2; ++i) {
      if (!tops[i]) continue;
      s.materials[i] = tops[i]->TotalMaterialNum();
      s.steps[i] = tops[i]->CurrentStep();
    }
    for (const Wall* w : walls) s.smashed += w->IsDestroyed();
    for (const Enemy* e : enemies) s.smashed += e->IsDestroyed();
    return s;
  }
};

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t i = std::min(values.size() - 1, static_cast<size_t>(p * (values.size() - 1) + 0.5));
  return values[i];
}

struct RaceFigures {
  std::vector<double> frameUs;
  int fightFrames = 0, pickupFrames = 0, smashFrames = 0, levelUpFrames = 0, quietFrames = 0;
  uint64_t warmAllocs = 0;  // over the frames after the warm-up
  int64_t warmFrames = 0, allocatingFrames = 0;
  int64_t quietAllocs = 0;
};

// Races from the start signal until the goal is decided (or `maxFrames` race frames).
RaceFigures Race(bench::RaceFlow& flow, int warmFrames, int maxFrames) {
  RaceFigures f;
  GameManager* game = flow.runner.Game();
  Stage* stage = game ? game->m_Stage.Get() : nullptr;
  if (!stage) return f;
  Watch watch(*stage);
  f.frameUs.reserve(static_cast<size_t>(maxFrames));
  std::optional<bench::AllocationTrace> trace;  // traces only the counted frames
  for (int frame = 0; frame < maxFrames; ++frame) {
    if (frame == warmFrames) trace.emplace();
    const auto state = game->CurrentState();
    if (state != GameState::Game && state != GameState::GameWait) break;
    const Watch::Sample before = watch.Take();
    const uint64_t allocs = bench::AllocationCount();
    const double start = ThreadMicros();
    flow.runner.Step();
    const double us = ThreadMicros() - start;
    const uint64_t made = bench::AllocationCount() - allocs;
    f.frameUs.push_back(us);
    const Watch::Sample after = watch.Take();
    const bool fight = after.fights != before.fights;
    const bool pickup =
        after.materials[0] > before.materials[0] || after.materials[1] > before.materials[1];
    const bool smash = after.smashed != before.smashed;
    const bool levelUp = after.steps[0] > before.steps[0] || after.steps[1] > before.steps[1];
    f.fightFrames += fight;
    f.pickupFrames += pickup;
    f.smashFrames += smash;
    f.levelUpFrames += levelUp;
    const bool quiet = !fight && !pickup && !smash && !levelUp;
    if (frame >= warmFrames) {
      ++f.warmFrames;
      f.warmAllocs += made;
      f.allocatingFrames += made > 0;
      if (quiet) {
        ++f.quietFrames;
        f.quietAllocs += static_cast<int64_t>(made);
      }
    }
  }
  return f;
}

void Report(benchmark::State& state, const RaceFigures& f) {
  state.counters["race_frames"] = static_cast<double>(f.frameUs.size());
  state.counters["p50_us"] = Percentile(f.frameUs, 0.50);
  state.counters["p99_us"] = Percentile(f.frameUs, 0.99);
  state.counters["fight_frames"] = f.fightFrames;
  state.counters["pickup_frames"] = f.pickupFrames;
  state.counters["smash_frames"] = f.smashFrames;
  state.counters["levelup_frames"] = f.levelUpFrames;
  state.counters["allocs_per_frame"] = f.warmFrames ? double(f.warmAllocs) / f.warmFrames : 0;
  state.counters["allocating_frames"] = static_cast<double>(f.allocatingFrames);
  state.counters["allocs_per_quiet_frame"] =
      f.quietFrames ? double(f.quietAllocs) / f.quietFrames : 0;
}

// Frames counted for allocations only after this many race frames: the pools of each effect,
// sound and label reach their working size on first use.
constexpr int kWarmFrames = 600;

// One whole race on the largest shipped stage.
void BM_Race(benchmark::State& state) {
  engine::log::SetConsoleEnabled(false);
  bench::BenchDataDir data("spinrace_race_bench");
  for (auto _ : state) {
    bench::RaceFlow flow(bench::LargestShippedStage());
    if (!flow.ToMainScene() || !flow.StepUntil(GameState::Game)) {
      state.SkipWithError("the race never started");
      return;
    }
    const RaceFigures f = Race(flow, kWarmFrames, 60 * 600);
    Report(state, f);
    state.counters["stage"] = bench::LargestShippedStage();
  }
}
BENCHMARK(BM_Race)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same race on the largest shipped stage with its sections played 1, 2, 4 and 8 times over:
// the frame cost must grow far slower than the course. The first minute of racing is measured.
void BM_RaceByStageSize(benchmark::State& state) {
  engine::log::SetConsoleEnabled(false);
  bench::BenchDataDir data("spinrace_race_size_bench");
  const int times = static_cast<int>(state.range(0));
  for (auto _ : state) {
    bench::RaceFlow flow(1);
    if (!flow.ToMainScene()) {
      state.SkipWithError("no main scene");
      return;
    }
    flow.runner.Game()->m_StageSettingsDataList =
        bench::RepeatedStage(bench::LargestShippedStage(), times);
    if (!flow.StepUntil(GameState::Game)) {
      state.SkipWithError("the race never started");
      return;
    }
    const RaceFigures f = Race(flow, kWarmFrames, 60 * 60);
    Report(state, f);
    state.counters["sections"] =
        static_cast<double>(flow.runner.Game()->m_Stage->StageSectionList().size());
  }
}
BENCHMARK(BM_RaceByStageSize)
    ->ArgName("times")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A new race's scene: the main scene torn down and built again, up to its stage standing (the
// flow's fade-in), on the largest shipped stage with its sections played 1 or 8 times over. The
// time is the processor time of those frames, one reload per iteration.
void BM_StageReload(benchmark::State& state) {
  engine::log::SetConsoleEnabled(false);
  bench::BenchDataDir data("spinrace_reload_bench");
  const int times = static_cast<int>(state.range(0));
  const auto stages = bench::RepeatedStage(bench::LargestShippedStage(), times);
  bench::RaceFlow flow(1);
  const auto useStages = [&] {
    if (GameManager* game = flow.runner.Game()) game->m_StageSettingsDataList = stages;
  };
  if (!flow.ToMainScene()) {
    state.SkipWithError("no main scene");
    return;
  }
  useStages();
  if (!flow.StepUntil(GameState::FadeIn)) {
    state.SkipWithError("the stage was never built");
    return;
  }
  size_t colliders = 0, pairs = 0;
  for (auto _ : state) {
    pairs = flow.world.GetService<engine::PhysicsWorld>()->PairCount();
    autoplay::ChooseDebugStage(1);
    flow.world.LoadScene(content::kMainScene);
    double us = 0;
    double start = ThreadMicros();
    flow.runner.Step();  // ends with the reload
    us += ThreadMicros() - start;
    useStages();
    while (flow.State() < GameState::FadeIn) {
      start = ThreadMicros();
      flow.runner.Step();
      us += ThreadMicros() - start;
    }
    state.SetIterationTime(us * 1e-6);
    colliders = flow.world.GetService<engine::PhysicsWorld>()->ColliderCount();
  }
  state.counters["colliders"] = static_cast<double>(colliders);
  state.counters["pairs_before"] = static_cast<double>(pairs);
}
BENCHMARK(BM_StageReload)
    ->ArgName("times")
    ->Arg(1)
    ->Arg(8)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
