// The real game drawn offscreen at 540x960 on the largest shipped stage: boots with the GL
// renderer, lets the autoplay bot race for a while, then measures frames of the race. Reports the
// CPU time of the render (gathering and GL submission, UI included) and of the whole frame, draw
// calls, triangles, and heap allocations per frame (render alone and whole frame). A second
// benchmark also waits for the software rasteriser; a third times every frame of a fresh run's
// first race, with no warm-up, for hitches of first use. Set SPINRACE_BENCH_SHOT to a PNG path to
// keep a picture of the first measured frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "autoplay/RaceRunner.h"
#include "content/Content.h"
#include "content/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/platform/GameWindow.h"
#include "engine/render/gl/GlRenderService.h"
#include "flow/GameManager.h"
#include "records/GhostRun.h"
#include "records/RaceRecordKeeper.h"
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

double ThreadMs();
double g_stageCreateMs = 0, g_bootMs = 0;  // of the latest StartRace
double g_ghostLoadMs = 0;                  // the frame that read the stage's ghost, if one was read

// A 90 s ghost of `stage` in the data folder, as a long best run leaves it.
void PlantGhost(const std::filesystem::path& dir, int stage) {
  GhostRun run;
  run.Begin(stage, 0.04f);
  for (int i = 0; i < 2250; ++i) {
    const float t = static_cast<float>(i) * 0.04f;
    run.Add({engine::Vec3(0, 0, 2 * t), engine::Quat(1, 0, 0, 0), 1, 1 + i / 400});
  }
  std::filesystem::create_directories(dir);
  std::ofstream(dir / ("ghost_" + std::to_string(stage) + ".bin"), std::ios::binary)
      << run.Encode();
}

// Null when no GL context can be made or the race never starts. With `raceFrames` below zero it
// returns as the race starts.
std::unique_ptr<Game> StartRace(int raceFrames, bool withGhost = false) {
  engine::log::SetConsoleEnabled(false);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  auto game = std::make_unique<Game>();
  // As the game does: the texts' glyphs are drawn on workers while the window opens.
  content::PrepareGlyphs();
  engine::WindowSettings settings;
  settings.hidden = true;
  game->window = engine::GameWindow::Open(settings);
  if (!game->window) return nullptr;
  game->dataDir = std::filesystem::temp_directory_path() /
                  ("spinrace_render_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(game->dataDir);
  engine::Paths::SetPersistentDataPath(game->dataDir.string());
  game->stage = LargestStage();
  if (withGhost) PlantGhost(game->dataDir, game->stage);

  game->world = std::make_unique<engine::World>();
  content::RegisterAll(*game->world);
  content::RuntimeOptions options;
  options.nullRender = false;
  content::InstallServices(*game->world, options);
  game->render = game->world->AddService<engine::gl::GlRenderService>();
  if (!game->render->Ready()) return nullptr;
  autoplay::RunnerOptions runner;
  runner.seed = 5;
  runner.debugStage = game->stage;
  game->runner = std::make_unique<autoplay::RaceRunner>(*game->world, runner);
  game->runner->Boot();
  g_stageCreateMs = g_bootMs = g_ghostLoadMs = 0;
  for (int i = 0; i < 60 * 60; ++i) {
    GameManager* before = game->runner->Game();
    const bool creating = before && before->CurrentState() == GameManager::GameState::StageCreate;
    const RaceRecordKeeper* keeper = RaceRecordKeeper::InstanceOrNull();
    const bool hadGhost = keeper && keeper->Ghost();
    const double t0 = ThreadMs();
    game->runner->Step();
    game->render->WaitForGpu();
    const double ms = ThreadMs() - t0;
    g_bootMs += ms;
    if (creating) g_stageCreateMs = std::max(g_stageCreateMs, ms);
    keeper = RaceRecordKeeper::InstanceOrNull();
    if (!hadGhost && keeper && keeper->Ghost()) g_ghostLoadMs = ms;
    GameManager* flow = game->runner->Game();
    if (flow && flow->CurrentState() == GameManager::GameState::GameWait) {
      if (raceFrames < 0) return game;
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

double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The first race of a fresh run, with no warm-up: every frame from boot to the end of the race,
// timed in the main thread's processor time (the rasteriser waited for). Reports the frame that
// builds the stage, the median race frame, the slowest race frame and how many race frames took
// over twice the median: shaders, meshes and effects used for the first time show up there.
void FirstRaceFrames(benchmark::State& state, bool withGhost) {
  for (auto _ : state) {
    auto game = StartRace(-1, withGhost);
    if (!game) {
      state.SkipWithError("no offscreen GL context, or the race did not start");
      return;
    }
    std::vector<double> race;
    race.reserve(60 * 120);
    int slowest = 0;
    for (int i = 0; i < 60 * 120; ++i) {
      const auto s = game->runner->Game() ? game->runner->Game()->CurrentState()
                                          : GameManager::GameState::None;
      if (s > GameManager::GameState::GameWait) break;
      const double t0 = ThreadMs();
      game->runner->Step();
      game->render->WaitForGpu();
      const double ms = ThreadMs() - t0;
      race.push_back(ms);
      if (ms > race[static_cast<size_t>(slowest)]) slowest = static_cast<int>(race.size()) - 1;
    }
    std::vector<double> sorted(race);
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    int over = 0;
    for (double ms : race) over += ms > 2 * median;
    state.counters["stage_create_ms"] = g_stageCreateMs;
    state.counters["boot_to_race_ms"] = g_bootMs;
    state.counters["race_frames"] = static_cast<double>(race.size());
    state.counters["median_ms"] = median;
    state.counters["max_ms"] = sorted.empty() ? 0 : sorted.back();
    state.counters["slowest_frame"] = slowest + 1;
    state.counters["frames_over_2x_median"] = over;
    if (withGhost) state.counters["ghost_load_frame_ms"] = g_ghostLoadMs;
  }
}
void BM_FirstRaceFrames(benchmark::State& state) {
  FirstRaceFrames(state, false);
}
BENCHMARK(BM_FirstRaceFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same with a 90 s ghost of the stage on disk: the frame that reads it, beside the median.
void BM_FirstRaceFramesWithGhost(benchmark::State& state) {
  FirstRaceFrames(state, true);
}
BENCHMARK(BM_FirstRaceFramesWithGhost)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
