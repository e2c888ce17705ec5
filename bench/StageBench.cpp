// Physics step cost in a real race on the largest shipped stage: the whole game boots headless,
// the autoplay bot steers the player's top through the touch path and the computer's top runs its
// route, among every floor, strip, gate, wall, enemy and material of the course. The time column
// is one physics step with its trigger dispatch, so the course's pick-up and break handling and
// the tops' answers to it are included. Allocations are counted from operator new and malloc, and
// separately from the simulation library, inside the step and over the whole frame;
// allocating_steps tells bursts (first effects of a kind, materials coming back after a smash) from
// a cost paid every step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "autoplay/RaceRunner.h"
#include "content/Content.h"
#include "content/Runtime.h"
#include "course/Stage.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "flow/GameManager.h"
#include "settings/StageSettingsDataList.h"
#include "support/CountingAllocator.h"
#include "support/RaceFlow.h"
#include "tops/SpinningTopBase.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::PhysicsWorld;

struct StepMeter {
  bool on = false;
  Clock::time_point start;
  uint64_t newAtStart = 0, backendAtStart = 0;
  double seconds = 0;  // of the current frame's steps
  uint64_t newAllocs = 0, backendAllocs = 0;
  int64_t steps = 0;
};
StepMeter g_meter;

// Created after everything else, so its FixedUpdate is the last one before the services' fixed
// step: the physics step starts right after it.
class StepStart : public engine::Behaviour {
 public:
  void FixedUpdate() override {
    if (!g_meter.on) return;
    g_meter.newAtStart = bench::AllocationCount();
    g_meter.backendAtStart = PhysicsWorld::BackendAllocationCount();
    g_meter.start = Clock::now();
  }
};

// Added after the physics service: its fixed step comes right after the physics step.
class StepEnd : public engine::Service {
 public:
  void FixedStep(engine::World&, float) override {
    if (!g_meter.on) return;
    const auto end = Clock::now();
    g_meter.seconds += std::chrono::duration<double>(end - g_meter.start).count();
    g_meter.newAllocs += bench::AllocationCount() - g_meter.newAtStart;
    g_meter.backendAllocs += PhysicsWorld::BackendAllocationCount() - g_meter.backendAtStart;
    ++g_meter.steps;
  }
};

void BM_StageRaceStep(benchmark::State& state) {
  engine::log::SetConsoleEnabled(false);
  bench::BenchDataDir dataDir("spinrace_stage_bench");

  const int stageId = bench::LargestShippedStage();
  {
    engine::World world;
    content::RegisterAll(world);
    content::InstallServices(world);
    world.AddService<StepEnd>();
    autoplay::RunnerOptions options;
    options.debugStage = stageId;
    options.bot.skill = 1;
    options.frameSeconds = 0.02f;  // one physics step per frame
    autoplay::RaceRunner runner(world, options);
    runner.Boot();

    // Up to the race itself: boot, stage building, fade, title tap.
    const auto racing = [&] {
      GameManager* game = runner.Game();
      return game && game->CurrentState() == GameManager::GameState::GameWait;
    };
    for (int i = 0; i < 3000 && !racing(); ++i) runner.Step();
    if (!racing()) {
      state.SkipWithError("the race never started");
      return;
    }
    Stage* stage = runner.Game()->m_Stage.Get();
    PhysicsWorld* physics = world.GetService<PhysicsWorld>();
    // Warm up for the argument's frames: 100 measures the race's opening, where the first
    // effects of each kind still fill their pools; 1500 measures it half way down the course.
    for (int64_t i = 0; i < state.range(0); ++i) runner.Step();
    world.CreateObject("StepStart")->AddComponent<StepStart>();
    runner.Step();

    g_meter = {};
    g_meter.on = true;
    const uint64_t frameNewBefore = bench::AllocationCount();
    const uint64_t frameBackendBefore = PhysicsWorld::BackendAllocationCount();
    double frameSeconds = 0;
    int64_t frames = 0;
    int allocatingSteps = 0;  // allocations come in bursts (pick-up events) or every step
    std::optional<bench::AllocationTrace> trace(std::in_place);
    for (auto _ : state) {
      g_meter.seconds = 0;
      const uint64_t stepAllocsBefore = g_meter.newAllocs + g_meter.backendAllocs;
      const auto start = Clock::now();
      runner.Step();
      frameSeconds += std::chrono::duration<double>(Clock::now() - start).count();
      ++frames;
      if (g_meter.newAllocs + g_meter.backendAllocs != stepAllocsBefore) ++allocatingSteps;
      state.SetIterationTime(g_meter.seconds);
    }
    g_meter.on = false;
    trace.reset();
    // Read before the counters below are filled in: their map allocates too.
    const uint64_t frameNew = bench::AllocationCount() - frameNewBefore;
    const uint64_t frameBackend = PhysicsWorld::BackendAllocationCount() - frameBackendBefore;
    const auto perStep = [&](uint64_t n) { return g_meter.steps ? double(n) / g_meter.steps : 0; };
    state.counters["stage"] = stageId;
    state.counters["colliders"] = static_cast<double>(physics->ColliderCount());
    state.counters["steps"] = static_cast<double>(g_meter.steps);
    state.counters["allocs_per_step"] = perStep(g_meter.newAllocs);
    state.counters["backend_allocs_per_step"] = perStep(g_meter.backendAllocs);
    state.counters["allocating_steps"] = allocatingSteps;
    state.counters["frame_us"] = frames ? frameSeconds / frames * 1e6 : 0;
    state.counters["allocs_per_frame"] = frames ? double(frameNew) / frames : 0;
    state.counters["backend_allocs_per_frame"] = frames ? double(frameBackend) / frames : 0;
    // How far the racers got: the course's far end is well over 100 along z.
    for (const auto& [passer, top] : stage->SpinningTopDic())
      state.counters[passer == GameDefine::BridgePasser::Player ? "player_z" : "com_z"] =
          top->GetTransform().Position().z;
  }
}
BENCHMARK(BM_StageRaceStep)
    ->ArgName("warmup")
    ->Arg(100)
    ->Arg(1500)
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
