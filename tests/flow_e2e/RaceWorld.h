#pragma once
// The whole game in a test: the real content, services and scenes on a fresh data directory,
// played headless by the race runner.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay/RaceRunner.h"
#include "content/Content.h"
#include "content/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/sdk/AttributionSdk.h"
#include "engine/sdk/GameAnalyticsSdk.h"
#include "engine/sdk/SocialSdk.h"
#include "support/TempFolder.h"

namespace race_test {

namespace fs = std::filesystem;

// A data directory of its own per test, the SDK stand-ins back at their start.
class FreshDataDir : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::SetConsoleEnabled(false);
    dir = folder.Path() / "data";
    fs::remove_all(dir);
    fs::create_directories(dir);
    previousPath = engine::Paths::PersistentDataPath();
    engine::Paths::SetPersistentDataPath(dir.string());
    engine::SocialSdk::Configure({});
    engine::SocialSdk::Reset();
    engine::AttributionSdk::Configure({});
    engine::AttributionSdk::Reset();
    engine::GameAnalyticsSdk::Configure({});
    engine::GameAnalyticsSdk::Reset();
  }
  void TearDown() override {
    engine::Paths::SetPersistentDataPath(previousPath);
    fs::remove_all(dir);
  }

  std::string SaveText() const {
    std::ifstream in(dir / "savedata.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void WriteSave(const std::string& text) const { std::ofstream(dir / "savedata.json") << text; }
  std::vector<nlohmann::json> Events() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir / "analytics_events.jsonl");
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
  }

  TempFolder folder;
  fs::path dir;
  std::string previousPath;
};

// One program run: a world with everything the game needs and the runner over it.
struct Game {
  explicit Game(autoplay::RunnerOptions options) {
    content::RegisterAll(world);
    content::InstallServices(world);
    runner = std::make_unique<autoplay::RaceRunner>(world, options);
  }
  engine::World world;
  std::unique_ptr<autoplay::RaceRunner> runner;
};

// A bot that wins the first shipped stage with this seed (checked by the tests that use it).
inline autoplay::RunnerOptions Winner(int races = 1) {
  autoplay::RunnerOptions o;
  o.races = races;
  o.seed = 1;
  o.bot.skill = 1.0f;
  o.maxSecondsPerRace = 180;
  return o;
}

// Taps the buttons, never steers.
inline autoplay::RunnerOptions Idle(int races = 1) {
  autoplay::RunnerOptions o = Winner(races);
  o.bot.steer = false;
  return o;
}

}  // namespace race_test
