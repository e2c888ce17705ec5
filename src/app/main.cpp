// Spin Race: command line, then the headless driver (or, where there is a display, the window).
#include <time.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>

#include "autoplay/RaceRunner.h"
#include "autoplay/RunStart.h"
#include "content/AuthoringSchema.h"
#include "content/Content.h"
#include "content/DebugContent.h"
#include "content/Runtime.h"
#include "content/SoundContent.h"
#include "content/StageValidator.h"
#include "content/TuningCheck.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/SdlInputSource.h"
#include "engine/platform/GameWindow.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlRenderService.h"
#include "engine/ui/ScreenSafeArea.h"
#include "engine/ui/UiEventSystem.h"
#include "flow/SaveDataManager.h"
#include "settings/DataSource.h"
#include "settings/StageSettingsDataList.h"
#include "ui/Texts.h"

namespace {

// The exit codes, as --help lists them.
enum Exit : int {
  kDone = 0,
  kFailed = 1,        // the game could not run as asked (see the log)
  kUsage = 2,         // the command line was refused
  kNotSaved = 3,      // the run's progress could not be saved
  kNoScreenshot = 4,  // a screenshot was not written, or its frame was never reached
  kDataFolder = 5,    // the data folder cannot be used safely
};

constexpr const char* kExitCodes =
    "Exit codes: 0 done; 1 the game could not run as asked, or --validate found faults; "
    "2 the command line was refused; 3 the progress could not be saved; 4 a screenshot was not "
    "written or its frame was never reached; 5 the data folder cannot be used safely.";

struct Options {
  bool headless = false;
  int frames = -1;  // -1: run until the game ends itself
  std::optional<uint64_t> seed;
  std::string seedText;
  std::string dataDir;
  std::string assetsDir;
  std::string inputScript;
  std::vector<std::string> screenshots;
  bool autoplay = false;
  int races = 1;
  bool racesGiven = false;
  std::optional<int> stage;
  int memoryEvery = 0;
  float skill = autoplay::AutoPlayerSettings{}.skill;
  bool repeatStage = false;
  std::optional<engine::WindowSize> window;
};

// The first of `places` (relative to the binary's folder) that is a folder; empty when none is.
std::string FolderBesideBinary(const char* argv0, std::initializer_list<const char*> places) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exe = fs::weakly_canonical(fs::path(argv0), ec);
  for (const char* place : places) {
    const fs::path candidate = exe.parent_path() / place;
    if (fs::is_directory(candidate, ec)) return candidate.lexically_normal().string();
  }
  return {};
}

// The installed assets sit beside the binary's share folder; a source build uses the tree.
std::string DefaultAssetsDir(const char* argv0) {
  const std::string dir = FolderBesideBinary(argv0, {"../share/spinrace/assets", "assets"});
  return dir.empty() ? std::string(SPINRACE_SOURCE_ASSETS) : dir;
}

// What the build made for the start (tools/StartBake.cpp): beside the binary in a build tree,
// in the share folder once installed; none when neither is there.
std::string DefaultBakedDir(const char* argv0) {
  return FolderBesideBinary(argv0, {"baked", "../share/spinrace/baked"});
}

// Whole numbers in [lo, hi] with a one-line message (no sign wrap, no float bounds).
CLI::Validator WholeNumber(int64_t lo, int64_t hi) {
  return CLI::Validator(
      [lo, hi](std::string& text) -> std::string {
        errno = 0;
        char* end = nullptr;
        const long long v = std::strtoll(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || errno == ERANGE || v < lo || v > hi)
          return fmt::format("expected a whole number from {} to {}, found \"{}\"", lo, hi, text);
        return {};
      },
      fmt::format("{} to {}", lo, hi));
}

// A seed is any whole number from 0 to 2^64 - 1, written in decimal.
std::optional<uint64_t> ParseSeed(const std::string& text) {
  if (text.empty() || text.size() > 20) return std::nullopt;
  uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// The seed's own check, so that CLI11 reports a bad one as it does other bad values.
CLI::Validator SeedNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        if (ParseSeed(text)) return {};
        return fmt::format("expected a whole number from 0 to 18446744073709551615, found \"{}\"",
                           text);
      },
      "0 to 2^64 - 1");
}

// A path that was given must name something: an empty one would quietly mean the default.
CLI::Validator NonEmptyPath() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        return text.empty() ? std::string("expected a path, found an empty one") : std::string();
      },
      "PATH");
}

CLI::Validator UnitInterval() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        // NaN fails both comparisons, so it is refused with the rest.
        if (text.empty() || *end != '\0' || !(v >= 0.0 && v <= 1.0))
          return fmt::format("expected a number from 0 to 1, found \"{}\"", text);
        return {};
      },
      "0 to 1");
}

// Counts the races of a windowed autoplay run: every new life of the main scene after the first
// means the previous race has ended.
class RaceCounter {
 public:
  int Update(const engine::World& world) {
    if (world.ActiveSceneName() == content::kMainScene && world.ActiveSceneId() != sceneId_) {
      if (sceneId_ >= 0) ++ended_;
      sceneId_ = world.ActiveSceneId();
    }
    return ended_;
  }

 private:
  int sceneId_ = -1;
  int ended_ = 0;
};

int RunHeadless(engine::World& world, const Options& options) {
  const int frames = options.frames < 0 ? 600 : options.frames;
  const float dt = 1.0f / 60.0f;  // fixed simulated frame time: runs repeat exactly
  // Data that leaves nothing to play ends the run at once: more frames would show no more.
  for (int i = 0; i < frames && !settings::CurrentBlockingDataFault(); ++i) world.RunFrame(dt);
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
int RunWindowed(engine::World& world, const Options& options, engine::GameWindow& window,
                const std::vector<engine::ScreenshotRequest>& shots) {
  auto* render = world.AddService<engine::gl::GlRenderService>();
  if (!render->Ready()) return kFailed;
  // The bot plays in the window too: it holds the scripted finger instead of the mouse.
  autoplay::RunStart runStart;
  runStart.botPlays = options.autoplay;
  runStart.seed = options.seed.value_or(1);
  runStart.skill = options.skill;
  runStart.stage = options.stage;
  if (options.inputScript.empty()) runStart.playerWindow = &window;
  autoplay::StartedRun run = autoplay::StartRun(world, runStart);
  autoplay::RaceRunner* bot = run.bot.get();
  engine::SdlInputSource* sdlSource = run.playerInput;
  const bool fixedStep = !shots.empty() || bot;
  const auto start = std::chrono::steady_clock::now();
  if (!fixedStep) {
    // Sound overlap limits count real seconds; headless and screenshot runs keep simulated ones.
    world.GetTime().SetRealtimeClock([start] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
  }
  auto last = start;
  bool firstFrame = true, pressable = false, interactive = false;
  RaceCounter races;
  std::vector<bool> taken(shots.size(), false);
  bool shotFailed = false;
  while (window.PumpEvents()) {
    const auto now = std::chrono::steady_clock::now();
    const float dt = fixedStep ? 1.0f / 60.0f : std::chrono::duration<float>(now - last).count();
    last = now;
    if (bot) {
      bot->Step();
    } else {
      world.RunFrame(dt);
    }
    if (!render->Ready()) return kFailed;
    // The keyboard types into an input field while one is selected (the debug menu's).
    if (sdlSource)
      if (const auto* ui = engine::UiEventSystem::Of(world))
        sdlSource->SetTextInputActive(ui->Selected() != nullptr);
    const int64_t frame = world.GetTime().FrameCount();
    if (firstFrame) {
      firstFrame = false;
      engine::log::Info("Start-up: first frame after {0:.0f} ms", MillisecondsSinceProcessStart());
    }
    if (!pressable && autoplay::TitleTakesPresses(world)) {
      pressable = true;
      engine::log::Info(
          "Start-up: presses are taken from frame {0}, after {1:.0f} ms (one during the opening "
          "fade starts the race as the title shows)",
          frame, MillisecondsSinceProcessStart());
    }
    if (!interactive && autoplay::TitleTakesTaps(world)) {
      interactive = true;
      engine::log::Info("Start-up: the title takes taps from frame {0}, after {1:.0f} ms", frame,
                        MillisecondsSinceProcessStart());
    }
    for (size_t i = 0; i < shots.size(); ++i) {
      if (shots[i].frame != frame) continue;
      taken[i] = true;
      if (!window.Screenshot(shots[i].path)) shotFailed = true;
    }
    window.Present();
    if (options.frames >= 0 && frame >= options.frames) break;
    // An explicit race count ends a windowed autoplay run; without one it plays on.
    if (bot && options.racesGiven && races.Update(world) >= options.races) break;
    // The bot has nothing to play; a player is shown the error screen until they close it.
    if (bot && settings::CurrentBlockingDataFault()) break;
  }
  for (size_t i = 0; i < shots.size(); ++i) {
    if (taken[i]) continue;
    engine::log::Error("--screenshot {0}:{1}: the run ended at frame {2} without reaching it",
                       shots[i].frame, shots[i].path, world.GetTime().FrameCount());
    shotFailed = true;
  }
  if (settings::CurrentBlockingDataFault()) return kFailed;
  return shotFailed ? kNoScreenshot : kDone;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Spin Race: steer a spinning top down the course and beat the rival to the goal."};
  app.footer(kExitCodes);
  Options options;
  auto* headless =
      app.add_flag("--headless", options.headless, "Run without a window (fixed 1/60 s frames)");
  app.add_option("--frames", options.frames,
                 "Run N frames, then exit (with --autoplay: the run stops there, mid-race if need "
                 "be)")
      ->check(WholeNumber(0, INT32_MAX));
  app.add_option("--seed", options.seedText, "Seed of the random generator (0 to 2^64 - 1)")
      ->check(SeedNumber());
  app.add_option("--data-dir", options.dataDir,
                 "Persistent data directory (save file, analytics log)")
      ->check(NonEmptyPath());
  app.add_option("--assets", options.assetsDir, "Assets directory")->check(CLI::ExistingDirectory);
  app.add_option("--input-script", options.inputScript,
                 "Play touches and mouse actions from a JSON script (docs/INPUT_SCRIPT.md)")
      ->check(CLI::ExistingFile);
  app.add_option("--screenshot", options.screenshots,
                 "Write frame FRAME as a PNG to PATH (FRAME:PATH, repeatable; needs a window or "
                 "SDL_VIDEODRIVER=offscreen)")
      ->excludes(headless);
  auto* autoplayFlag =
      app.add_flag("--autoplay", options.autoplay,
                   "The bot plays whole races headless, one line per race and a summary");
  auto* racesOption =
      app.add_option("--races", options.races,
                     "With --autoplay: races to play (default 1 headless; in a window, or with "
                     "--frames, it plays on unless given)")
          ->check(WholeNumber(1, INT32_MAX))
          ->needs(autoplayFlag);
  app.add_option("--stage", options.stage,
                 "Play stage N first, as the debug menu's stage chooser does (overrides the save "
                 "once)")
      ->check(WholeNumber(1, INT32_MAX));
  app.add_option("--skill", options.skill, "With --autoplay: the bot's skill, 0 to 1")
      ->check(UnitInterval())
      ->needs(autoplayFlag);
  app.add_option("--memory-every", options.memoryEvery,
                 "With --autoplay: print peak memory after every N-th race")
      ->check(WholeNumber(0, INT32_MAX))
      ->needs(autoplayFlag);
  app.add_flag("--repeat-stage", options.repeatStage,
               "With --autoplay and --stage: play that stage in every race (difficulty checks)");
  std::string safeArea;
  app.add_option("--safe-area", safeArea,
                 "Keep the screens clear of TOP,BOTTOM,LEFT,RIGHT pixels at the edges, as a "
                 "phone's notch and rounded corners do")
      ->check(CLI::Validator(
          [](const std::string& text) {
            return engine::ScreenSafeArea::ParseInsets(text)
                       ? std::string()
                       : std::string("expected TOP,BOTTOM,LEFT,RIGHT in whole pixels");
          },
          "TOP,BOTTOM,LEFT,RIGHT"));
  std::string windowText;
  auto* windowOption =
      app.add_option("--window", windowText,
                     "Window size WxH in pixels (e.g. 960x540 for landscape; headless runs lay out "
                     "their screen at that size too)");
  std::string validateDir;
  auto* validate =
      app.add_option(
             "--validate", validateDir,
             "Check the stage data and the tuning files of DIR (default: the assets), then exit")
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
                 "editors), then exit")
      ->check(NonEmptyPath());
  // The language of the player's texts: the system locale unless asked for.
  std::string lang;
  app.add_option("--lang", lang, "Language of the game's texts: en or ja (default: the locale)")
      ->check(CLI::IsMember({"en", "ja"}));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version are "errors" that exit 0; every refusal gets the one usage code.
    return app.exit(e) == 0 ? kDone : kUsage;
  }
  ui::Texts::SetLanguage(ui::Texts::Choose(lang));
  content::SetDebugMenuEnabled(debugMenu);
  if (!schemaDir.empty()) {
    if (!content::WriteAuthoringSchemas(schemaDir)) return kFailed;
    fmt::print("{}: schemas written\n", schemaDir);
    return kDone;
  }
  options.racesGiven = racesOption->count() > 0;
  if (!options.seedText.empty()) options.seed = ParseSeed(options.seedText);
  std::vector<engine::ScreenshotRequest> shots;
  for (const auto& text : options.screenshots) {
    const auto shot = engine::ParseScreenshotRequest(text);
    if (!shot) {
      fmt::print(stderr, "--screenshot {}: expected FRAME:PATH with FRAME from 1\n", text);
      return kUsage;
    }
    // A picture outside the run would silently never appear.
    if (options.frames >= 0 && shot->frame > options.frames) {
      fmt::print(stderr, "--screenshot {}: frame {} is after the last frame ({})\n", text,
                 shot->frame, options.frames);
      return kUsage;
    }
    shots.push_back(*shot);
  }
  if (windowOption->count() > 0) {
    options.window = engine::ParseWindowSize(windowText);
    if (!options.window) {
      engine::log::Error("--window {0}: expected WxH with each side {1} to {2}", windowText,
                         engine::kMinWindowSide, engine::kMaxWindowSide);
      return 2;
    }
    engine::Screen::SetSize(options.window->width, options.window->height);
  }
  if (!safeArea.empty()) {
    const engine::ScreenSafeArea::Insets insets = *engine::ScreenSafeArea::ParseInsets(safeArea);
    // Screens laid out in less than half the screen push their texts off it.
    const engine::WindowSettings defaults;
    const float width = static_cast<float>(options.window ? options.window->width : defaults.width);
    const float height =
        static_cast<float>(options.window ? options.window->height : defaults.height);
    if (insets.left + insets.right > width / 2 || insets.top + insets.bottom > height / 2) {
      fmt::print(stderr, "--safe-area {}: leaves less than half of the {}x{} screen\n", safeArea,
                 width, height);
      return kUsage;
    }
    engine::ScreenSafeArea::SetInsets(insets);
  }
  // A window reports its own shape when it opens; a headless run's screen is settled here.
  engine::ScreenSafeArea::ReportScreenChange();
  engine::Resources::SetAssetsDir(options.assetsDir.empty() ? DefaultAssetsDir(argv[0])
                                                            : options.assetsDir);
  if (validate->count() > 0) {
    const auto dir = validateDir.empty() ? engine::Resources::AssetsDir().string() : validateDir;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
      fmt::print("{}: not a folder of game data\n", dir);
      return kFailed;
    }
    auto faults = StageSettings::StageValidator::ValidateFolder(dir);
    // The templates' and tops' tuning too: a wrong value there is as silent in a race.
    for (auto& line : content::CheckTuningFiles(dir)) faults.push_back(std::move(line));
    for (const auto& line : faults) fmt::print("{}\n", line);
    if (faults.empty()) fmt::print("{}: stage data OK\n", dir);
    return faults.empty() ? kDone : kFailed;
  }
  // Refused before anything is made for the run: no data folder, no window.
  if (options.stage) {
    const auto stages = StageSettings::StageSettingsDataList::Shipped();
    const int stageMax = stages ? stages->StageMax() : 0;
    if (*options.stage > stageMax) {
      engine::log::Error("--stage {0}: there are {1} stages", *options.stage, stageMax);
      return kUsage;
    }
  }
  std::string dataDir =
      options.dataDir.empty() ? engine::Paths::DefaultPersistentDataPath() : options.dataDir;
  if (dataDir.empty()) {
    // No per-user folder (no HOME): a folder under the shared temporary folder, which another
    // user could have made first to catch the save's writes.
    dataDir = engine::Paths::FallbackPersistentDataPath();
    if (const std::string fault = engine::Paths::PreparePrivateFolder(dataDir); !fault.empty()) {
      engine::log::Error(
          "Data folder {0} cannot be used: {1}; set HOME or XDG_DATA_HOME, or give --data-dir",
          dataDir, fault);
      return kDataFolder;
    }
  } else {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) engine::log::Error("Data folder {0}: {1}", dataDir, ec.message());
  }
  engine::Paths::SetPersistentDataPath(dataDir);
  engine::log::Info("Data folder: {0}", engine::Paths::PersistentDataPath());
  engine::gl::GlProgram::SetBinaryFolder(engine::Paths::PersistentDataPath());
  // The font and the texts' glyphs are slow to make: worker threads make them (or read those
  // of an earlier run from the data folder) while the window opens and the first scene is
  // built. A run without a window shows only the digit sprites.
  content::SetBakedFolder(DefaultBakedDir(argv[0]));
  content::PrepareGlyphs(!options.headless);
  if (!options.headless) {
    content::PrepareSounds();
    engine::StartLoadingMixerLibrary();
  }

  // A window where there is a display (or an offscreen GL context), headless otherwise. It is
  // declared before the world so that the world's GL renderer goes first, while the context
  // still exists.
  std::unique_ptr<engine::GameWindow> window;
  engine::World world;
  if (options.seed) world.GetRandom().Seed(*options.seed);
  content::RegisterAll(world);
  if (!options.headless) {
    engine::WindowSettings settings;
    settings.iconPath = (engine::Resources::AssetsDir() / "Icon" / "AppIcon.png").string();
    if (options.window) {
      settings.width = options.window->width;
      settings.height = options.window->height;
    }
    window = engine::GameWindow::Open(settings);
    if (!window) engine::log::Warning("No window could be opened; running headless");
  }
  content::RuntimeOptions runtime;
  runtime.sound = window != nullptr;
  // A headless run opens no audio device: its sounds keep their lengths but are not rendered.
  engine::SetSoundsHeard(runtime.sound);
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
    if (!script->LoadFile(options.inputScript)) return kFailed;
  }
  // The run's own outcome first; a run that did what it was asked but lost its progress says so.
  const auto finish = [](int code) {
    const auto& saves = Common::SaveManagment::SaveDataManager::RunStatus();
    if (const auto& fault = settings::CurrentBlockingDataFault()) {
      engine::log::Error("The run stopped: data file {0}: {1}", fault->path, fault->fault);
      return static_cast<int>(kFailed);
    }
    if (code == kDone && saves.lastFailed) {
      engine::log::Error("The progress of this run could not be saved ({0} of {1} saves failed)",
                         saves.failed, saves.asked);
      return static_cast<int>(kNotSaved);
    }
    return code;
  };
  if (window) {
    return finish(RunWindowed(world, options, *window, shots));
  }
  if (!shots.empty()) {
    engine::log::Error(
        "--screenshot needs a window, and none could be opened (try "
        "SDL_VIDEODRIVER=offscreen)");
    return kNoScreenshot;
  }
  if (options.autoplay) {
    autoplay::RunnerOptions race;
    // With --frames and no race count, races go on until the frame limit.
    race.races = options.frames >= 0 && !options.racesGiven ? INT32_MAX : options.races;
    race.frameLimit = options.frames;
    race.seed = options.seed.value_or(1);
    race.debugStage = options.stage;
    race.memoryEvery = options.memoryEvery;
    race.repeatDebugStage = options.repeatStage;
    race.bot.skill = options.skill;
    return finish(autoplay::RaceRunner(world, race).RunAll(stdout));
  }
  autoplay::RunStart runStart;
  runStart.stage = options.stage;
  autoplay::StartRun(world, runStart);
  return finish(RunHeadless(world, options));
}
