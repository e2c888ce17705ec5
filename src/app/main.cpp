// Spin Race: command line, then the headless driver (or, where there is a display, the window).
#include <time.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "autoplay/RaceRunner.h"
#include "content/AuthoringSchema.h"
#include "content/Content.h"
#include "content/DebugContent.h"
#include "content/Runtime.h"
#include "content/StageValidator.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/SdlInputSource.h"
#include "engine/platform/GameWindow.h"
#include "engine/render/gl/GlRenderService.h"
#include "engine/ui/UiEventSystem.h"
#include "flow/GamePause.h"
#include "settings/StageSettingsDataList.h"

namespace {

struct Options {
  bool headless = false;
  int frames = -1;  // -1: run until the game ends itself
  std::optional<uint64_t> seed;
  std::string dataDir;
  std::string assetsDir;
  std::string inputScript;
  std::vector<std::string> screenshots;
  bool autoplay = false;
  int races = 1;
  std::optional<int> stage;
  int memoryEvery = 0;
  float skill = autoplay::AutoPlayerSettings{}.skill;
  bool repeatStage = false;
};

// The installed assets sit beside the binary's share folder; a source build uses the tree.
std::string DefaultAssetsDir(const char* argv0) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exe = fs::weakly_canonical(fs::path(argv0), ec);
  for (const fs::path& candidate :
       {exe.parent_path() / "../share/spinrace/assets", exe.parent_path() / "assets"}) {
    if (fs::is_directory(candidate, ec)) return candidate.lexically_normal().string();
  }
  return SPINRACE_SOURCE_ASSETS;
}

int RunHeadless(engine::World& world, const Options& options) {
  const int frames = options.frames < 0 ? 600 : options.frames;
  const float dt = 1.0f / 60.0f;  // fixed simulated frame time: runs repeat exactly
  world.RunFrames(frames, dt);
  fmt::print("frames: {} simulated: {:.3f} s\n", world.GetTime().FrameCount(),
             world.GetTime().TimeSinceStart());
  return 0;
}

// Milliseconds since the system started this process (the loader's work included), to the
// clock tick; -1 where /proc cannot say.
double MillisecondsSinceProcessStart() {
  std::ifstream in("/proc/self/stat");
  std::string stat;
  std::getline(in, stat);
  // The start time is the 20th field after the command name, which may itself hold spaces.
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  for (int i = 0; i < 20 && fields >> field; ++i) {
  }
  const long ticks = sysconf(_SC_CLK_TCK);
  timespec now{};
  if (field.empty() || ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
  const double started = std::strtod(field.c_str(), nullptr) / static_cast<double>(ticks);
  return (static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - started) *
         1000.0;
}

// The window loop: real frame times, SDL input, the GL renderer. Screenshot runs step a fixed
// 1/60 s so that the pictures repeat.
int RunWindowed(engine::World& world, const Options& options, engine::GameWindow& window) {
  std::vector<engine::ScreenshotRequest> shots;
  for (const auto& text : options.screenshots) {
    if (auto shot = engine::ParseScreenshotRequest(text)) {
      // Frames count from 1; a picture outside the run would silently never appear.
      if (shot->frame < 1 || (options.frames >= 0 && shot->frame > options.frames))
        engine::log::Warning("--screenshot {0}: frame {1} is outside the run (frames 1 to {2})",
                             text, shot->frame,
                             options.frames >= 0 ? std::to_string(options.frames) : "the end");
      shots.push_back(*shot);
    } else {
      engine::log::Error("--screenshot {0}: expected FRAME:PATH", text);
      return 2;
    }
  }
  auto* render = world.AddService<engine::gl::GlRenderService>();
  if (!render->Ready()) return 1;
  auto* input = world.GetService<engine::InputService>();
  // The bot plays in the window too: it holds the scripted finger instead of the mouse.
  std::unique_ptr<autoplay::RaceRunner> bot;
  engine::SdlInputSource* sdlSource = nullptr;
  if (options.autoplay) {
    autoplay::RunnerOptions race;
    race.seed = options.seed.value_or(1);
    race.debugStage = options.stage;
    race.bot.skill = options.skill;
    bot = std::make_unique<autoplay::RaceRunner>(world, race);
  } else if (input && options.inputScript.empty()) {
    auto sdl = std::make_unique<engine::SdlInputSource>();
    sdl->SetDesktop(true);
    // Drag deltas are measured in inches; displays that do not say get the common 96.
    const float dpi = engine::SdlInputSource::QueryDisplayDpi();
    sdl->SetDpi(dpi > 0 ? dpi : 96.0f);
    engine::SdlInputSource* source = sdl.get();
    sdlSource = source;
    window.SdlEvents().Add([source](const SDL_Event& e) { source->HandleEvent(e); });
    input->SetSource(std::move(sdl));
    // A player who looks away finds the race paused; the bot never does.
    window.FocusEvents().Add([](bool hasFocus) {
      if (GamePause* pause = GamePause::InstanceOrNull()) pause->OnApplicationFocus(hasFocus);
    });
  }
  if (bot) {
    bot->Boot();
  } else {
    content::Boot(world);
    if (options.stage) autoplay::ChooseDebugStage(*options.stage);
  }
  const bool fixedStep = !shots.empty() || bot;
  const auto start = std::chrono::steady_clock::now();
  if (!fixedStep) {
    // Sound overlap limits count real seconds; headless and screenshot runs keep simulated ones.
    world.GetTime().SetRealtimeClock([start] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
  }
  auto last = start;
  bool firstFrame = true, interactive = false;
  while (window.PumpEvents()) {
    const auto now = std::chrono::steady_clock::now();
    const float dt = fixedStep ? 1.0f / 60.0f : std::chrono::duration<float>(now - last).count();
    last = now;
    if (bot) {
      bot->Step();
    } else {
      world.RunFrame(dt);
    }
    // The keyboard types into an input field while one is selected (the debug menu's).
    if (sdlSource)
      if (const auto* ui = engine::UiEventSystem::Of(world))
        sdlSource->SetTextInputActive(ui->Selected() != nullptr);
    const int64_t frame = world.GetTime().FrameCount();
    if (firstFrame) {
      firstFrame = false;
      engine::log::Info("Start-up: first frame after {0:.0f} ms", MillisecondsSinceProcessStart());
    }
    if (!interactive && autoplay::TitleTakesTaps(world)) {
      interactive = true;
      engine::log::Info("Start-up: the title takes taps from frame {0}, after {1:.0f} ms", frame,
                        MillisecondsSinceProcessStart());
    }
    for (const auto& shot : shots)
      if (shot.frame == frame) window.Screenshot(shot.path);
    window.Present();
    if (options.frames >= 0 && frame >= options.frames) break;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Spin Race: steer a spinning top down the course and beat the rival to the goal."};
  Options options;
  app.add_flag("--headless", options.headless, "Run without a window (fixed 1/60 s frames)");
  app.add_option("--frames", options.frames, "Run N frames, then exit")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--seed", options.seed, "Seed of the random generator");
  app.add_option("--data-dir", options.dataDir,
                 "Persistent data directory (save file, analytics log)");
  app.add_option("--assets", options.assetsDir, "Assets directory")->check(CLI::ExistingDirectory);
  app.add_option("--input-script", options.inputScript,
                 "Play touches and mouse actions from a JSON script (docs/INPUT_SCRIPT.md)")
      ->check(CLI::ExistingFile);
  app.add_option("--screenshot", options.screenshots,
                 "Write frame FRAME as a PNG to PATH (FRAME:PATH, repeatable; needs a window or "
                 "SDL_VIDEODRIVER=offscreen)");
  app.add_flag("--autoplay", options.autoplay,
               "The bot plays whole races headless, one line per race and a summary");
  app.add_option("--races", options.races, "With --autoplay: races to play (default 1)")
      ->check(CLI::PositiveNumber);
  app.add_option("--stage", options.stage,
                 "Play stage N first, as the debug menu's stage chooser does (overrides the save "
                 "once)")
      ->check(CLI::PositiveNumber);
  app.add_option("--skill", options.skill, "With --autoplay: the bot's skill, 0 to 1")
      ->check(CLI::Range(0.0f, 1.0f));
  app.add_option("--memory-every", options.memoryEvery,
                 "With --autoplay: print peak memory after every N-th race")
      ->check(CLI::NonNegativeNumber);
  app.add_flag("--repeat-stage", options.repeatStage,
               "With --autoplay and --stage: play that stage in every race (difficulty checks)");
  std::string validateDir;
  auto* validate = app.add_option("--validate", validateDir,
                                  "Check the stage data of DIR (default: the assets), then exit")
                       ->expected(0, 1);
  // The debug menu: on in development builds, off in release ones unless asked for.
#ifdef SPINRACE_DEBUG_MENU_DEFAULT
  bool debugMenu = true;
#else
  bool debugMenu = false;
#endif
  app.add_flag("--debug-menu,!--no-debug-menu", debugMenu,
               "Show the debug menu (stage chooser, scene reload) over the game");
  std::string schemaDir;
  app.add_option("--schema", schemaDir,
                 "Write a JSON Schema of every kind of data file to DIR (with an index for "
                 "editors), then exit");
  CLI11_PARSE(app, argc, argv);
  content::SetDebugMenuEnabled(debugMenu);
  if (!schemaDir.empty()) {
    if (!content::WriteAuthoringSchemas(schemaDir)) return 1;
    fmt::print("{}: schemas written\n", schemaDir);
    return 0;
  }

  engine::Resources::SetAssetsDir(options.assetsDir.empty() ? DefaultAssetsDir(argv[0])
                                                            : options.assetsDir);
  if (validate->count() > 0) {
    const auto dir = validateDir.empty() ? engine::Resources::AssetsDir().string() : validateDir;
    const auto faults = StageSettings::StageValidator::ValidateFolder(dir);
    for (const auto& line : faults) fmt::print("{}\n", line);
    if (faults.empty()) fmt::print("{}: stage data OK\n", dir);
    return faults.empty() ? 0 : 1;
  }
  std::string dataDir =
      options.dataDir.empty() ? engine::Paths::DefaultPersistentDataPath() : options.dataDir;
  if (!dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) engine::log::Error("Data directory {0}: {1}", dataDir, ec.message());
    engine::Paths::SetPersistentDataPath(dataDir);
  }

  // A window where there is a display (or an offscreen GL context), headless otherwise. It is
  // declared before the world so that the world's GL renderer goes first, while the context
  // still exists.
  std::unique_ptr<engine::GameWindow> window;
  engine::World world;
  if (options.seed) world.GetRandom().Seed(*options.seed);
  content::RegisterAll(world);
  if (!options.headless) {
    window = engine::GameWindow::Open();
    if (!window) engine::log::Warning("No window could be opened; running headless");
  }
  content::RuntimeOptions runtime;
  runtime.sound = window != nullptr;
  runtime.nullRender = window == nullptr;
  content::InstallServices(world, runtime);
  if (!options.inputScript.empty()) {
    auto* input = world.GetService<engine::InputService>();
    engine::ScriptedInputSource* script = input->Scripted();
    if (!script) {
      auto owned = std::make_unique<engine::ScriptedInputSource>();
      script = owned.get();
      input->SetSource(std::move(owned));
    }
    if (!script->LoadFile(options.inputScript)) return 1;
  }
  if (options.stage) {
    const auto stages = StageSettings::StageSettingsDataList::Shipped();
    const int stageMax = stages ? stages->StageMax() : 0;
    if (*options.stage > stageMax) {
      engine::log::Error("--stage {0}: there are {1} stages", *options.stage, stageMax);
      return 2;
    }
  }
  if (window) return RunWindowed(world, options, *window);
  if (options.autoplay) {
    autoplay::RunnerOptions race;
    race.races = options.races;
    race.seed = options.seed.value_or(1);
    race.debugStage = options.stage;
    race.memoryEvery = options.memoryEvery;
    race.repeatDebugStage = options.repeatStage;
    race.bot.skill = options.skill;
    return autoplay::RaceRunner(world, race).RunAll(stdout);
  }
  content::Boot(world);
  if (options.stage) autoplay::ChooseDebugStage(*options.stage);
  return RunHeadless(world, options);
}
