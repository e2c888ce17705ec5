#pragma once
// Plays whole races headless, with the real scene reloads in between: boot, then one main-scene
// life per race, each reported as one line. The autoplay bot (or nobody) holds the finger.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "engine/core/Object.h"
#include "framework/GameDefine.h"

namespace engine {
class World;
}
class GameManager;

namespace autoplay {

// As the debug menu's stage chooser does: the next main scene plays `stage` once, whatever the
// save says. Needs the start-up managers (after boot).
void ChooseDebugStage(int stage);

// Whether the main scene's title is up and its button takes a tap now.
bool TitleTakesTaps(engine::World& world);
// Whether a press now would start the race: from the main scene's first frame (a press during
// the opening fade is kept for the title), until the title has been tapped.
bool TitleTakesPresses(engine::World& world);

struct RaceRecord {
  int race = 0;   // from 1
  int stage = 0;  // the stage that was played
  // Who reached the goal first; none when the race did not finish.
  std::optional<GameDefine::BridgePasser> winner;
  int64_t frames = 0;     // frames the race's scene lived, reload included
  double seconds = 0;     // simulated (unscaled) time of those frames
  int playerLevel = 0;    // the player's level when the goal was decided
  std::string fault;      // why the race did not finish
  bool cutShort = false;  // the run's frame limit came first
  int putBacks = 0;       // times a top was put back on the course before the goal was decided
  std::optional<double> newBest;  // the stage's best time, when this race set it

  bool Finished() const { return winner.has_value(); }
  // "race 3: stage 2, winner Player, 2412 frames, 40.200 s, player level 5", and
  // ", new best 38.517 s" when the race set the stage's best time
  std::string Line() const;
};

struct RunnerOptions {
  int races = 1;
  uint64_t seed = 1;
  // False: nobody touches the screen (the title is never tapped unless a script does).
  bool autoplay = true;
  AutoPlayerSettings bot;
  // A stage chosen the way the debug menu chooses one: it overrides the save once.
  std::optional<int> debugStage;
  // Every race plays the debug stage, won or lost (measuring one stage's difficulty).
  bool repeatDebugStage = false;
  // A race that takes longer than this (simulated) is a fault: no race of the game lasts so long.
  double maxSecondsPerRace = 300;
  // Print the process's peak memory after every N-th race (0: never).
  int memoryEvery = 0;
  float frameSeconds = 1.0f / 60.0f;
  // The whole run stops once the world has run this many frames (-1: no limit); the race under
  // way then ends cut short, and RunAll stops there without counting it as a fault.
  int64_t frameLimit = -1;
};

class RaceRunner {
 public:
  // `world` has its content registered and its services installed, and has not booted yet.
  RaceRunner(engine::World& world, RunnerOptions options);
  ~RaceRunner();

  // Seeds the random generator, puts a scripted finger on the input, boots the game and applies
  // the debug stage. Called by the first RunRace if not before.
  void Boot();
  // Plays until the current race's scene has been replaced by the next race's (or the race
  // could not finish: no stage, or over time).
  RaceRecord RunRace();
  // Plays every race, printing a line for each and a summary; the exit code (0: all finished).
  int RunAll(std::FILE* out);

  // Runs one frame: the bot thinks, then the world steps.
  void Step();
  // The running main scene's flow, or null (boot, or between scenes).
  GameManager* Game();
  AutoPlayer* Bot() const { return m_Bot.get(); }
  const std::vector<RaceRecord>& Records() const { return m_Records; }

  // VmHWM and VmRSS of this process in KiB (0 where /proc is not available).
  static int64_t PeakMemoryKiB();
  static int64_t ResidentMemoryKiB();
  // Bytes handed out by malloc and not yet freed, in KiB (0 where the C library cannot say):
  // tells a leak from a resident size that creeps through fragmentation.
  static int64_t HeapInUseKiB();

 private:
  engine::World& m_World;
  RunnerOptions m_Options;
  std::unique_ptr<AutoPlayer> m_Bot;
  std::vector<RaceRecord> m_Records;
  bool m_Booted = false;
  int m_GameSceneId = -1;
  engine::Ref<GameManager> m_Game;
};

}  // namespace autoplay
