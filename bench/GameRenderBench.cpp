// The real game drawn offscreen at 540x960 on the largest shipped stage: boots with the GL
// renderer, lets the autoplay bot race for a while, then measures frames of the race. Reports the
// CPU time of the render (gathering and GL submission, UI included) and of the whole frame, draw
// calls, triangles, and heap allocations per frame (render alone and whole frame). A second
// benchmark also waits for the software rasteriser. Set SPINRACE_BENCH_SHOT to a PNG path to keep
// a picture of the first measured frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "autoplay/RaceRunner.h"
#include "content/Content.h"
#include "content/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/platform/GameWindow.h"
#include "engine/render/gl/GlRenderService.h"
#include "flow/GameManager.h"
#include "settings/StageSettingsDataList.h"
#include "support/CountingAllocator.h"

namespace {

struct Game {
  std::unique_ptr<engine::GameWindow> window;
  std::filesystem::path dataDir;
  std::unique_ptr<engine::World> world;
  engine::gl::GlRenderService* render = nullptr;
  std::unique_ptr<autoplay::RaceRunner> runner;
  int stage = 0;

  ~Game() {
    runner.reset();
    world.reset();
    std::error_code ec;
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
  }
};

// The stage with the most sections, then obstacles, then materials.
int LargestStage() {
  const auto stages = StageSettings::StageSettingsDataList::Shipped();
  if (!stages) return 1;
  int best = 1;
  long bestScore = -1;
  for (int n = 1; n <= stages->StageMax(); ++n) {
    const StageSettings::StageSettingsData* data = nullptr;
    if (!stages->TryGetStageSettingsData(n, data)) continue;
    long sections = 0, obstacles = 0, materials = 0;
    for (const auto& section : data->m_SectionDataList) {
      ++sections;
      for (int count : section.m_MaterialInstanceNumList) materials += count;
      for (const auto& bridge : section.m_BridgeDataList)
        obstacles +=
            static_cast<long>(bridge.m_WallStepList.size() + bridge.m_EnemyLevelList.size());
    }
    const long score = sections * 1000000 + obstacles * 1000 + materials;
    if (score > bestScore) bestScore = score, best = n;
  }
  return best;
}

// Null when no GL context can be made or the race never starts.
std::unique_ptr<Game> StartRace(int raceFrames) {
  engine::log::SetConsoleEnabled(false);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  auto game = std::make_unique<Game>();
  engine::WindowSettings settings;
  settings.hidden = true;
  game->window = engine::GameWindow::Open(settings);
  if (!game->window) return nullptr;
  game->dataDir = std::filesystem::temp_directory_path() /
                  ("spinrace_render_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(game->dataDir);
  engine::Paths::SetPersistentDataPath(game->dataDir.string());

  game->world = std::make_unique<engine::World>();
  content::RegisterAll(*game->world);
  content::RuntimeOptions options;
  options.nullRender = false;
  content::InstallServices(*game->world, options);
  game->render = game->world->AddService<engine::gl::GlRenderService>();
  if (!game->render->Ready()) return nullptr;
  game->stage = LargestStage();
  autoplay::RunnerOptions runner;
  runner.seed = 5;
  runner.debugStage = game->stage;
  game->runner = std::make_unique<autoplay::RaceRunner>(*game->world, runner);
  game->runner->Boot();
  for (int i = 0; i < 60 * 60; ++i) {
    game->runner->Step();
    GameManager* flow = game->runner->Game();
    if (flow && flow->CurrentState() == GameManager::GameState::GameWait) {
      for (int j = 0; j < raceFrames; ++j) game->runner->Step();
      if (const char* shot = std::getenv("SPINRACE_BENCH_SHOT")) game->window->Screenshot(shot);
      return game;
    }
  }
  return nullptr;
}

// Racing frames measured per run (30 s from 10 s after the start; the bot's race on the largest
// stage lasts about a minute).
constexpr int kFrames = 1800;
constexpr int kRaceFramesBefore = 600;

void BM_GameRenderSubmit(benchmark::State& state) {
  auto game = StartRace(kRaceFramesBefore);
  if (!game) {
    state.SkipWithError("no offscreen GL context, or the race did not start");
    return;
  }
  using Clock = std::chrono::steady_clock;
  double prepareMs = 0, submitMs = 0, uiMs = 0, frameMs = 0;
  uint64_t renderAllocs = 0, frameAllocs = 0;
  double drawCalls = 0, triangles = 0, instances = 0;
  int maxDrawCalls = 0;
  float maxRenderMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game->render->WaitForGpu();  // last frame's rasterising is not this frame's cost
    state.ResumeTiming();
    const uint64_t a0 = bench::AllocationCount();
    const auto t0 = Clock::now();
    game->runner->Step();
    frameMs += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    frameAllocs += bench::AllocationCount() - a0;
    const engine::gl::GlFrameStats stats = game->render->LastFrameStats();
    prepareMs += stats.cpuPrepareMs;
    submitMs += stats.cpuSubmitMs;
    uiMs += stats.cpuUiMs;
    drawCalls += stats.drawCalls;
    triangles += stats.triangles;
    instances += stats.meshInstances;
    maxDrawCalls = std::max(maxDrawCalls, stats.drawCalls);
    maxRenderMs = std::max(maxRenderMs, stats.cpuPrepareMs + stats.cpuSubmitMs);
    // The render alone, drawn once more over the same state, for its own allocations.
    state.PauseTiming();
    game->render->WaitForGpu();
    const uint64_t r0 = bench::AllocationCount();
    game->render->Render(*game->world);
    renderAllocs += bench::AllocationCount() - r0;
    state.ResumeTiming();
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["stage"] = game->stage;
  state.counters["prepare_ms"] = prepareMs / frames;
  state.counters["submit_ms"] = submitMs / frames;
  state.counters["ui_ms"] = uiMs / frames;
  state.counters["render_ms"] = (prepareMs + submitMs) / frames;
  state.counters["render_ms_max"] = maxRenderMs;
  state.counters["frame_ms"] = frameMs / frames;
  state.counters["draw_calls"] = drawCalls / frames;
  state.counters["draw_calls_max"] = maxDrawCalls;
  state.counters["triangles"] = triangles / frames;
  state.counters["mesh_instances"] = instances / frames;
  state.counters["render_allocs"] = static_cast<double>(renderAllocs) / frames;
  state.counters["frame_allocs"] = static_cast<double>(frameAllocs) / frames;
}
BENCHMARK(BM_GameRenderSubmit)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

void BM_GameFrameFinished(benchmark::State& state) {
  auto game = StartRace(kRaceFramesBefore);
  if (!game) {
    state.SkipWithError("no offscreen GL context, or the race did not start");
    return;
  }
  for (auto _ : state) {
    game->runner->Step();
    game->render->WaitForGpu();
  }
  state.counters["draw_calls"] = game->render->DrawCallsLastFrame();
}
BENCHMARK(BM_GameFrameFinished)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
