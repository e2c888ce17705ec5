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
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/DebugContent.h"
#include "course/Enemy.h"
#include "course/Stage.h"
#include "course/Wall.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "records/RaceRecordKeeper.h"
#include "records/RecordStore.h"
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

// Frames of a screen before or after the race: stepped while the flow's state is in
// [first, last] (at most `maxFrames`), each timed, with their allocations.
struct ScreenFigures {
  std::vector<double> frameUs;
  uint64_t allocs = 0;
};
ScreenFigures TimeScreen(bench::RaceFlow& flow, GameState first, GameState last, int maxFrames) {
  ScreenFigures f;
  f.frameUs.reserve(static_cast<size_t>(maxFrames));
  for (int frame = 0; frame < maxFrames; ++frame) {
    const GameState now = flow.State();
    if (now < first || now > last) break;
    const uint64_t allocs = bench::AllocationCount();
    const double start = ThreadMicros();
    flow.runner.Step();
    f.frameUs.push_back(ThreadMicros() - start);
    f.allocs += bench::AllocationCount() - allocs;
  }
  return f;
}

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

void Report(benchmark::State& state, const char* name, const ScreenFigures& f) {
  const std::string prefix(name);
  state.counters[prefix + "_frames"] = static_cast<double>(f.frameUs.size());
  state.counters[prefix + "_p50_us"] = Percentile(f.frameUs, 0.50);
  state.counters[prefix + "_p99_us"] = Percentile(f.frameUs, 0.99);
  state.counters[prefix + "_allocs"] = static_cast<double>(f.allocs);
}

// Whether the race was played out: the flow got past the race to its result.
bool Finished(bench::RaceFlow& flow) {
  return flow.State() >= GameState::ResultStaging;
}

// Frames counted for allocations only after this many race frames: the pools of each effect,
// sound and label reach their working size on first use.
constexpr int kWarmFrames = 600;

// One whole race on the largest shipped stage, with the title frames before it and the result
// frames after it. With debug_menu 1 the dev build's menu is there, closed, as a developer
// plays; its cost over the player build is what the difference shows.
void BM_Race(benchmark::State& state) {
  engine::log::SetConsoleEnabled(false);
  bench::BenchDataDir data("spinrace_race_bench");
  const bool menu = state.range(0) != 0;
  const bool menuBefore = content::DebugMenuEnabled();
  content::SetDebugMenuEnabled(menu);
  for (auto _ : state) {
    bench::RaceFlow flow(bench::LargestShippedStage());
    if (!flow.ToMainScene() || !flow.StepUntil(GameState::Title)) {
      state.SkipWithError("the title never showed");
      break;
    }
    const ScreenFigures title = TimeScreen(flow, GameState::Title, GameState::TitleWait, 60 * 60);
    if (!flow.StepUntil(GameState::Game)) {
      state.SkipWithError("the race never started");
      break;
    }
    const RaceFigures f = Race(flow, kWarmFrames, 60 * 600);
    const bool finished = Finished(flow);
    const ScreenFigures result =
        TimeScreen(flow, GameState::ResultStaging, GameState::ResultWait, 60 * 30);
    Report(state, f);
    Report(state, "title", title);
    Report(state, "result", result);
    state.counters["finished"] = finished;
    state.counters["stage"] = bench::LargestShippedStage();
  }
  content::SetDebugMenuEnabled(menuBefore);
}
BENCHMARK(BM_Race)
    ->ArgName("debug_menu")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The same race with the ghost of an earlier win of the stage replaying beside it; every race
// also records its own run.
void BM_RaceWithGhost(benchmark::State& state) {
  engine::log::SetConsoleEnabled(false);
  bench::BenchDataDir data("spinrace_race_ghost_bench");
  const int stage = bench::LargestShippedStage();
  {
    bench::RaceFlow earlier(stage, 5);
    if (earlier.ToMainScene()) earlier.runner.RunRace();
  }
  if (!std::filesystem::exists(RecordStore::GhostPath(stage))) {
    state.SkipWithError("the earlier race left no ghost");
    return;
  }
  for (auto _ : state) {
    bench::RaceFlow flow(stage);
    if (!flow.ToMainScene() || !flow.StepUntil(GameState::Game)) {
      state.SkipWithError("the race never started");
      return;
    }
    const RaceRecordKeeper* keeper = RaceRecordKeeper::InstanceIn(flow.world);
    if (!keeper || !keeper->Ghost()) {
      state.SkipWithError("no ghost is replaying");
      return;
    }
    const RaceFigures f = Race(flow, kWarmFrames, 60 * 600);
    Report(state, f);
    state.counters["stage"] = stage;
    state.counters["ghost_samples"] = static_cast<double>(keeper->Ghost()->Size());
    state.counters["recorded_samples"] = static_cast<double>(keeper->Recording().Size());
  }
}
BENCHMARK(BM_RaceWithGhost)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same race on the largest shipped stage with its sections played 1, 2, 4 and 8 times over:
// the frame cost must grow far slower than the course. Each race runs to its end, so that the
// far sections (and the crowd at the goal) are measured too.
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
    const RaceFigures f = Race(flow, kWarmFrames, 60 * 600 * times);
    Report(state, f);
    state.counters["finished"] = Finished(flow);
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
