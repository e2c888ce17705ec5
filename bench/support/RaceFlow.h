#pragma once
// The real game flow for benchmarks: a world with every scene and service the game installs,
// booted headless with the autoplay bot holding the finger, on a save of its own.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "autoplay/RaceRunner.h"
#include "content/Content.h"
#include "content/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "flow/GameManager.h"
#include "settings/StageSettingsDataList.h"

namespace bench {

// A save folder of its own, put back however the run ends. The process id in its name keeps two
// trees benchmarking at once apart.
struct BenchDataDir {
  std::filesystem::path dir;
  std::string previous = engine::Paths::PersistentDataPath();
  explicit BenchDataDir(const std::string& name)
      : dir(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    engine::Paths::SetPersistentDataPath(dir.string());
  }
  ~BenchDataDir() {
    engine::Paths::SetPersistentDataPath(previous);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  BenchDataDir(const BenchDataDir&) = delete;
  BenchDataDir& operator=(const BenchDataDir&) = delete;
};

// The shipped stage with the most course objects: sections, bridges, obstacles and materials.
inline int LargestShippedStage() {
  auto stages = StageSettings::StageSettingsDataList::Shipped();
  int best = 1;
  size_t bestCount = 0;
  for (int id = 1; stages && id <= stages->StageMax(); ++id) {
    const StageSettings::StageSettingsData* data = nullptr;
    if (!stages->TryGetStageSettingsData(id, data)) continue;
    size_t count = 0;
    for (const auto& section : data->SectionDataList()) {
      count += 1 + section.BridgeDataList().size();
      for (int n : section.MaterialInstanceNumList()) count += static_cast<size_t>(std::max(0, n));
      for (const auto& bridge : section.BridgeDataList())
        count += bridge.WallStepList().size() + bridge.EnemyLevelList().size();
    }
    if (count > bestCount) {
      bestCount = count;
      best = id;
    }
  }
  return best;
}

// A stage list with one stage: shipped stage `id` with its sections played `times` over.
inline std::shared_ptr<const StageSettings::StageSettingsDataList> RepeatedStage(int id,
                                                                                 int times) {
  auto shipped = StageSettings::StageSettingsDataList::Shipped();
  const StageSettings::StageSettingsData* data = nullptr;
  if (!shipped || !shipped->TryGetStageSettingsData(id, data)) return nullptr;
  auto stage = std::make_shared<StageSettings::StageSettingsData>(*data);
  stage->m_SectionDataList.clear();
  for (int i = 0; i < times; ++i)
    stage->m_SectionDataList.insert(stage->m_SectionDataList.end(), data->m_SectionDataList.begin(),
                                    data->m_SectionDataList.end());
  auto list = std::make_shared<StageSettings::StageSettingsDataList>();
  list->m_DataList.push_back(std::move(stage));
  return list;
}

// The whole game headless, as `spinrace --headless --autoplay` runs it.
struct RaceFlow {
  engine::World world;
  autoplay::RaceRunner runner;

  explicit RaceFlow(int stage, uint64_t seed = 3) : runner(world, Options(stage, seed)) {
    content::RegisterAll(world);
    content::InstallServices(world);
  }

  static autoplay::RunnerOptions Options(int stage, uint64_t seed) {
    autoplay::RunnerOptions options;
    options.seed = seed;
    options.debugStage = stage;
    return options;
  }

  GameManager::GameState State() {
    GameManager* game = runner.Game();
    return game ? game->CurrentState() : GameManager::GameState::None;
  }
  // Steps until the main scene's flow exists (its first frame has not run yet).
  bool ToMainScene(int maxFrames = 600) {
    runner.Boot();
    for (int i = 0; i < maxFrames && !runner.Game(); ++i) runner.Step();
    return runner.Game() != nullptr;
  }
  // Steps until the flow reaches `state` or later.
  bool StepUntil(GameManager::GameState state, int maxFrames = 6000) {
    for (int i = 0; i < maxFrames && State() < state; ++i) runner.Step();
    return State() >= state;
  }
};

}  // namespace bench
