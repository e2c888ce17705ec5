/*
 * Steps a world through whole races and records each one. RunAll calls RunRace once per race;
 * RunRace boots the world on its first call, then calls Step until the active scene's id changes
 * or a fault ends the race. Meanwhile it watches the flow state of the manager that Game finds,
 * and reads the winner during the result states, before the reload replaces the scene. Each record
 * goes into m_Records, whose size numbers the next race.
 */
#include "autoplay/RaceRunner.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <string_view>

#include "content/Runtime.h"
#include "course/SpinningTopRecovery.h"
#include "course/Stage.h"
#include "course/StageSectionGoal.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "flow/GameManager.h"
#include "flow/GameParam.h"
#include "records/RecordStore.h"
#include "settings/DataSource.h"
#include "tops/SpinningTopBase.h"
#include "ui/UITitle.h"
#include "util/EnumNames.h"

namespace autoplay {
namespace {
using GameState = GameManager::GameState;
// Well below every floor of the course.
constexpr float kFallenY = -30.0f;

// A top exactly at kFallenY still counts as on the course, and a null entry counts as fallen. With
// no stage or no tops the answer is false, so a race still being set up is not taken for a lost
// one.
bool EveryTopFell(const GameManager& game) {
  const Stage* stage = game.m_Stage.Get();
  if (!stage || stage->SpinningTopDic().empty()) return false;
  for (const auto& [passer, top] : stage->SpinningTopDic())
    if (top && top->GetTransform().Position().y >= kFallenY) return false;
  return true;
}

std::string PasserName(GameDefine::BridgePasser passer) {
  return util::EnumName(passer);
}

// The key must be followed directly by a colon, so a longer name with the same beginning does not
// match. strtoll skips the blanks and stops at the unit: "VmRSS:   5120 kB" gives 5120. A file
// that cannot be opened yields no lines and so 0.
int64_t StatusKiB(std::string_view key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) != 0 || line.size() <= key.size() || line[key.size()] != ':') continue;
    return std::strtoll(line.c_str() + key.size() + 1, nullptr, 10);
  }
  return 0;
}
}  // namespace

void ChooseDebugStage(int stage) {
  if (GameParam* param = GameParam::Instance()) {
    param->SetCurrentStage(stage);
    param->SetIsDebugStage(true);
  }
}

bool TitleTakesTaps(engine::World& world) {
  if (world.ActiveSceneName() != content::kMainScene) return false;
  GameManager* game = GameManager::InstanceOrNull();
  if (!game || game->CurrentState() != GameManager::GameState::TitleWait) return false;
  const UITitle* title = game->m_UiTitle.Get();
  const engine::Button* button = title ? title->m_Button.Get() : nullptr;
  return button && !title->IsClicked() && button->Owner().ActiveInHierarchy() &&
         button->IsInteractable();
}

bool TitleTakesPresses(engine::World& world) {
  if (world.ActiveSceneName() != content::kMainScene) return false;
  GameManager* game = GameManager::InstanceOrNull();
  // The comparison relies on GameState declaring its members in flow order: any state but None
  // passes, up to and including TitleWait.
  if (!game || game->CurrentState() == GameManager::GameState::None ||
      game->CurrentState() > GameManager::GameState::TitleWait)
    return false;
  const UITitle* title = game->m_UiTitle.Get();
  return title && title->TakesPresses();
}

std::string RaceRecord::Line() const {
  // Tested before Finished(), because a cut race has no winner either and would read as a failure.
  if (cutShort)
    return fmt::format("race {}: stage {}, stopped at the frame limit, {} frames, {:.3f} s", race,
                       stage, frames, seconds);
  if (!Finished())
    return fmt::format("race {}: stage {}, not finished ({}), {} frames, {:.3f} s", race, stage,
                       fault, frames, seconds);
  std::string line =
      fmt::format("race {}: stage {}, winner {}, {} frames, {:.3f} s, player level {}", race, stage,
                  PasserName(*winner), frames, seconds, playerLevel);
  if (newBest) line += fmt::format(", new best {:.3f} s", *newBest);
  return line;
}

RaceRunner::RaceRunner(engine::World& world, RunnerOptions options)
    : m_World(world), m_Options(std::move(options)) {}

RaceRunner::~RaceRunner() = default;

int64_t RaceRunner::PeakMemoryKiB() {
  return StatusKiB("VmHWM");
}

int64_t RaceRunner::ResidentMemoryKiB() {
  return StatusKiB("VmRSS");
}

int64_t RaceRunner::HeapInUseKiB() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
  // mallinfo2 came with glibc 2.33; its fields are size_t, where the older mallinfo counts in int
  // and wraps on large heaps.
  return static_cast<int64_t>(mallinfo2().uordblks / 1024);
#else
  return 0;
#endif
}

void RaceRunner::Boot() {
  if (m_Booted) return;
  m_Booted = true;
  // Seeded before content::Boot, so random draws made during the boot already follow the seed.
  m_World.GetRandom().Seed(m_Options.seed);
  if (m_Options.autoplay) {
    engine::InputService* input = m_World.GetService<engine::InputService>();
    if (!input) input = m_World.AddService<engine::InputService>();
    // A scripted source already installed is reused. A new one passes to the input service while
    // the bot keeps a reference to it, so the source must live as long as the bot.
    engine::ScriptedInputSource* finger = input->Scripted();
    if (!finger) {
      auto owned = std::make_unique<engine::ScriptedInputSource>();
      finger = owned.get();
      input->SetSource(std::move(owned));
    }
    AutoPlayerSettings bot = m_Options.bot;
    // Differs from the world's seed yet follows from it, so one option repeats both; a seed set in
    // m_Options.bot is overwritten.
    bot.seed = m_Options.seed ^ 0x5bd1e995u;
    m_Bot = std::make_unique<AutoPlayer>(*finger, bot);
  }
  content::Boot(m_World);
  if (m_Options.debugStage) ChooseDebugStage(*m_Options.debugStage);
}

GameManager* RaceRunner::Game() {
  if (m_World.ActiveSceneName() != content::kMainScene) return nullptr;
  // The lookup is cached per scene id, since a reload replaces the manager. While none has been
  // found, the search runs again on each call.
  if (m_World.ActiveSceneId() != m_GameSceneId || !m_Game) {
    m_GameSceneId = m_World.ActiveSceneId();
    m_Game = m_World.FindObjectOfType<GameManager>();
  }
  return m_Game.Get();
}

void RaceRunner::Step() {
  // The bot reads managers through the class-wide lookups: they must answer from this world.
  if (m_Bot) {
    engine::WorldScope scope(m_World);
    m_Bot->Think(m_World);
  }
  m_World.RunFrame(m_Options.frameSeconds);
}

RaceRecord RaceRunner::RunRace() {
  Boot();
  RaceRecord record;
  record.race = static_cast<int>(m_Records.size()) + 1;
  // Rounds up to whole frames: 300 s at 1/60 s a frame allows 18000.
  const auto maxFrames =
      static_cast<int64_t>(std::ceil(m_Options.maxSecondsPerRace / m_Options.frameSeconds));

  // Boot chose the stage for the first race and the choice serves one scene, so later races choose
  // again before their first Step.
  if (m_Options.repeatDebugStage && m_Options.debugStage && !m_Records.empty())
    ChooseDebugStage(*m_Options.debugStage);
  // The boot scene hands over to the main scene within a frame or two.
  for (int i = 0; i < 600 && m_World.ActiveSceneName() != content::kMainScene; ++i) Step();
  if (m_World.ActiveSceneName() != content::kMainScene) {
    record.fault = "the main scene never loaded";
    m_Records.push_back(record);
    return record;
  }

  // A reload brings back a scene of the same name, so only the id can tell that the race's scene
  // is gone.
  const int sceneId = m_World.ActiveSceneId();
  const double startTime = m_World.GetTime().UnscaledTime();
  bool decided = false;
  while (m_World.ActiveSceneId() == sceneId) {
    // FrameCount belongs to the world, not the race, so earlier races use up the limit too.
    // Testing before Step keeps the run from going past it.
    if (m_Options.frameLimit >= 0 && m_World.GetTime().FrameCount() >= m_Options.frameLimit) {
      record.cutShort = true;
      record.fault = "stopped at the frame limit";
      break;
    }
    if (record.frames >= maxFrames) {
      record.fault =
          fmt::format("over {:.0f} s: stage {}, seed {}, frame {}", m_Options.maxSecondsPerRace,
                      record.stage, m_Options.seed, m_World.GetTime().FrameCount());
      break;
    }
    Step();
    ++record.frames;
    if (const auto& fault = settings::CurrentBlockingDataFault()) {
      record.fault = "data file " + fault->path + ": " + fault->fault;
      break;
    }
    if (m_World.ActiveSceneId() != sceneId) break;  // reloaded at the end of this frame
    GameManager* game = Game();
    if (!game) continue;
    const GameState state = game->CurrentState();
    if (record.stage == 0 && state >= GameState::FadeIn)
      if (const GameParam* param = GameParam::Instance()) record.stage = param->CurrentStage();
    // Tried again each frame until the goal reports a top, then recorded once. Put-backs are
    // summed at that moment, so later ones during the result are left out.
    if (!decided && state >= GameState::ResultStaging && state <= GameState::Reset) {
      const Stage* stage = game->m_Stage.Get();
      const StageSectionGoal* goal = stage ? stage->StageSectionGoal() : nullptr;
      if (const SpinningTop::SpinningTopBase* top = goal ? goal->GoalSpinningTop() : nullptr) {
        decided = true;
        record.winner = top->BridgePasser();
        const auto& tops = stage->SpinningTopDic();
        if (auto it = tops.find(GameDefine::BridgePasser::Player); it != tops.end() && it->second)
          record.playerLevel = it->second->CurrentStep();
        for (const auto& [passer, racer] : tops)
          if (const auto* recovery =
                  racer ? racer->Owner().GetComponent<SpinningTop::SpinningTopRecovery>() : nullptr)
            record.putBacks += recovery->PutBackCount();
      }
    }
    if (!decided && state == GameState::GameWait && EveryTopFell(*game)) {
      // Nothing brings a top back once it has left the course; one left can still win, but
      // with both gone the race can never end.
      record.fault = "both tops fell off the course";
      break;
    }
    if (state == GameState::Exit && !decided) {
      // The flow stops here when the stage does not exist; nothing will ever reload.
      if (record.stage == 0)
        if (const GameParam* param = GameParam::Instance()) record.stage = param->CurrentStage();
      record.fault = "no such stage";
      break;
    }
  }
  record.seconds = m_World.GetTime().UnscaledTime() - startTime;
  record.newBest = m_World.Local<RecordStore>().TakeNewBest();
  // A fault can follow the goal, for example when time runs out during the result states; dropping
  // the winner makes Finished() false. The frame limit sets a fault too, so a cut race has no
  // winner.
  if (!record.fault.empty()) record.winner.reset();
  m_Records.push_back(record);
  return record;
}

int RaceRunner::RunAll(std::FILE* out) {
  int playerWins = 0, comWins = 0;
  int64_t frames = 0;
  double seconds = 0;
  int played = 0;
  for (int i = 0; i < m_Options.races; ++i) {
    const RaceRecord record = RunRace();
    fmt::print(out, "{}\n", record.Line());
    std::fflush(out);
    frames += record.frames;
    seconds += record.seconds;
    // Leaves before the count goes up: the summary includes the frames and seconds of a cut race
    // but not the race, and the exit code stays 0. An unfinished race instead returns 1 without a
    // summary.
    if (record.cutShort) break;
    ++played;
    if (!record.Finished()) {
      engine::log::Error("Race {0} did not finish: {1}", record.race, record.fault);
      return 1;
    }
    (*record.winner == GameDefine::BridgePasser::Player ? playerWins : comWins) += 1;
    // The positive test comes first, so an interval of 0 is not used as a divisor.
    if (m_Options.memoryEvery > 0 && record.race % m_Options.memoryEvery == 0)
      fmt::print(out, "memory after race {}: peak {} KiB, resident {} KiB, heap in use {} KiB\n",
                 record.race, PeakMemoryKiB(), ResidentMemoryKiB(), HeapInUseKiB());
  }
  fmt::print(out, "summary: {} races, player won {}, computer won {}, {} frames, {:.3f} s\n",
             played, playerWins, comWins, frames, seconds);
  return 0;
}

}  // namespace autoplay
