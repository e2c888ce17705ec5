// Spin Race in the browser: the page's animation frames drive the world (no blocking loop), the
// data folder lives in the browser's storage, and the page hands in the safe area and the
// options of its address (?autoplay=1&seed=3&stage=2&lang=ja).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include "autoplay/RaceRunner.h"
#include "autoplay/RunStart.h"
#include "content/Content.h"
#include "content/Runtime.h"
#include "course/Stage.h"
#include "course/StageSection.h"
#include "course/StageSectionGoal.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/WebPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GlRenderService.h"
#include "engine/text/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSafeArea.h"
#include "flow/GameManager.h"
#include "flow/GamePause.h"
#include "flow/UIPause.h"
#include "tops/SpinningTopBase.h"
#include "tops/SpinningTopPlayer.h"
#include "ui/Texts.h"

namespace {

constexpr const char* kDataDir = "/data";

struct WebOptions {
  bool autoplay = false;
  std::optional<uint64_t> seed;
  std::optional<int> stage;
  std::string lang;  // "en" or "ja"; the page picks it from its address or the browser's languages
};

// The page passes its address's options as a command line; anything else is ignored.
WebOptions ParseOptions(int argc, char** argv) {
  WebOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    char* end = nullptr;
    if (arg == "--autoplay") {
      options.autoplay = true;
    } else if (arg == "--seed" && value) {
      const unsigned long long seed = std::strtoull(value, &end, 10);
      if (end != value && *end == '\0') options.seed = seed;
      ++i;
    } else if (arg == "--stage" && value) {
      const long stage = std::strtol(value, &end, 10);
      if (end != value && *end == '\0' && stage > 0 && stage < 10000)
        options.stage = static_cast<int>(stage);
      ++i;
    } else if (arg == "--lang" && value) {
      const std::string lang = value;
      if (lang == "en" || lang == "ja")
        options.lang = lang;
      else
        engine::log::Warning("Page option --lang {0} is not a language of the game", lang);
      ++i;
    } else {
      engine::log::Warning("Page option {0} is not known", arg);
    }
  }
  return options;
}

// Lives as long as the page: the frame callback reaches it after main has returned.
struct WebGame {
  WebOptions options;
  std::unique_ptr<engine::GameWindow> window;  // before the world: its renderer goes first
  std::unique_ptr<engine::World> world;
  std::unique_ptr<autoplay::RaceRunner> bot;
  bool started = false;
  bool syncWanted = false;
  bool hidden = false;
  bool soundsToMake = true;  // the sounds are made one a frame once the title is up
  double clockOffset = 0;    // page time spent hidden, kept off the game's real-time clock
  double hiddenSince = 0;
  double lastFrame = 0;
  // The game's own time of each frame (ms) since the last spinrace_frame_stats reset; full, it
  // keeps the first ones.
  std::vector<float> frameMs;
};

WebGame* g_game = nullptr;

// The phone platforms' smallest touch target: 44 CSS pixels, whatever the screen's density.
void SetMinTouchTarget() {
  engine::ScreenSafeArea::SetMinTouchTarget(
      44.0f * static_cast<float>(emscripten_get_device_pixel_ratio()));
}

double NowSeconds() {
  return emscripten_get_now() / 1000.0;
}

void Start(WebGame& game) {
  engine::Paths::SetPersistentDataPath(kDataDir);
  engine::Paths::SetWrittenHook([&game] { game.syncWanted = true; });
  if (game.options.seed) engine::Random::Seed(*game.options.seed);
  game.world = std::make_unique<engine::World>();
  engine::World& world = *game.world;
  SetMinTouchTarget();
  content::RegisterAll(world);
  content::RuntimeOptions runtime;
  runtime.sound = true;
  runtime.nullRender = false;
  content::InstallServices(world, runtime);
  auto* render = world.AddService<engine::gl::GlRenderService>();
  if (!render->Ready()) engine::log::Error("Web: the renderer could not start");
  autoplay::RunStart runStart;
  runStart.botPlays = game.options.autoplay;
  runStart.seed = game.options.seed.value_or(1);
  runStart.stage = game.options.stage;
  runStart.playerWindow = game.window.get();
  // Phones and desktops alike: fingers, or the mouse and the keys, whichever is used.
  runStart.followDevice = true;
  runStart.fallbackDpi = 96.0f * static_cast<float>(emscripten_get_device_pixel_ratio());
  game.bot = autoplay::StartRun(world, runStart).bot;
  if (!game.bot) {
    const double start = NowSeconds();
    world.GetTime().SetRealtimeClock(
        [start, &game] { return NowSeconds() - start - game.clockOffset; });
  }
  game.lastFrame = NowSeconds();
  game.started = true;
  engine::log::Info("Web: the game is running");
}

// Hidden (another tab, the phone locked): the game's clocks stand still, so nothing races on
// unseen and no frame afterwards jumps.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* arg) {
  WebGame& game = *static_cast<WebGame*>(arg);
  const double now = NowSeconds();
  if (event->hidden && !game.hidden) {
    game.hiddenSince = now;
    if (!game.bot)
      if (GamePause* pause = GamePause::InstanceOrNull()) pause->OnApplicationFocus(false);
  } else if (!event->hidden && game.hidden) {
    game.clockOffset += now - game.hiddenSince;
    game.lastFrame = now;
  }
  game.hidden = event->hidden;
  return EM_FALSE;
}

void Frame(void* arg) {
  WebGame& game = *static_cast<WebGame*>(arg);
  if (!game.window->PumpEvents()) return;
  if (!game.started) {
    if (!engine::web::StorageReady()) return;
    Start(game);
  }
  const double now = NowSeconds();
  if (game.hidden) {
    // Browsers mostly stop animation frames for hidden pages; where one still comes, the game
    // stands still.
    game.lastFrame = now;
    return;
  }
  if (game.bot) {
    game.bot->Step();
  } else {
    // A long gap (the tab throttled) is one ordinary frame, not a jump across the course.
    const double dt = std::min(now - game.lastFrame, 0.1);
    game.world->RunFrame(static_cast<float>(dt));
  }
  if (game.soundsToMake) {
    const GameManager* manager = game.world->FindObjectOfType<GameManager>();
    if (manager && manager->CurrentState() >= GameManager::GameState::TitleWait)
      game.soundsToMake = engine::RenderDeferredSound();
  }
  if (game.frameMs.size() < game.frameMs.capacity())
    game.frameMs.push_back(static_cast<float>((NowSeconds() - now) * 1000.0));
  game.lastFrame = now;
  if (game.syncWanted) {
    game.syncWanted = false;
    engine::web::SyncPersistentFolder();
  }
}

// The player's way down the course, as world (x, z) points in order: the start and the far end
// of each of its bridges, then the goal. A finger that heads for the next point ahead never
// steers into a dead end.
void AppendRoute(const Stage& stage, std::string& text) {
  text += ",\"route\":[";
  bool first = true;
  const auto add = [&](float x, float z) {
    text += fmt::format("{}[{},{}]", first ? "" : ",", x, z);
    first = false;
  };
  for (const StageSection* section : stage.StageSectionList()) {
    if (!section) continue;
    const std::optional<engine::Vec3> start =
        section->GetBridgeStartPoint(GameDefine::BridgePasser::Player);
    if (!start) continue;
    add(start->x, start->z - 2.5f);
    add(start->x, start->z + section->GetBridgeLength(GameDefine::BridgePasser::Player) + 3);
  }
  if (const StageSectionGoal* goal = stage.StageSectionGoal(); goal && goal->Point()) {
    const engine::Vec3 p = goal->Point()->Position();
    add(p.x, p.z);
  }
  text += "]";
}

}  // namespace

extern "C" {

// CSS pixels times the device pixel ratio: the same pixels as the drawable.
EMSCRIPTEN_KEEPALIVE void spinrace_set_safe_area(float top, float bottom, float left, float right) {
  engine::ScreenSafeArea::SetInsets({top, bottom, left, right});
  engine::ScreenSafeArea::ReportScreenChange();
  SetMinTouchTarget();
}

// The frames since the last reset: how many, and the median and 95th percentile of the game's own
// time per frame in ms, as JSON; a non-zero `reset` starts a new count after reading.
EMSCRIPTEN_KEEPALIVE const char* spinrace_frame_stats(int reset) {
  static std::string text;
  std::vector<float> ms = g_game ? g_game->frameMs : std::vector<float>{};
  std::sort(ms.begin(), ms.end());
  const auto at = [&ms](double p) {
    return ms.empty() ? 0.0f
                      : ms[static_cast<size_t>(p * static_cast<double>(ms.size() - 1) + 0.5)];
  };
  text =
      fmt::format("{{\"frames\":{},\"p50\":{:.3f},\"p95\":{:.3f}}}", ms.size(), at(0.5), at(0.95));
  if (reset && g_game) g_game->frameMs.clear();
  return text.c_str();
}

// The game's clock and the flow's state only, as JSON: what the loading figures poll, cheap
// enough not to slow the start they time.
EMSCRIPTEN_KEEPALIVE const char* spinrace_probe_state() {
  static std::string text;
  text = "{";
  if (g_game && g_game->world) {
    const engine::Time& time = g_game->world->GetTime();
    text += fmt::format("\"time\":{},\"frame\":{}", time.TimeSinceStart(), time.FrameCount());
    if (const GameManager* game = g_game->world->FindObjectOfType<GameManager>())
      text += fmt::format(",\"state\":{}", static_cast<int>(game->CurrentState()));
  }
  text += "}";
  return text.c_str();
}

// What the browser test reads: the flow's state, the tops on screen and in the world, the buttons
// that take taps, the screen and its safe area (pixels, y up from the bottom), as JSON.
EMSCRIPTEN_KEEPALIVE const char* spinrace_probe() {
  static std::string text;
  text = "{";
  const engine::UiRect safe = engine::ScreenSafeArea::SafeArea();
  text += fmt::format("\"screen\":[{},{}],\"safe\":[{},{},{},{}]", engine::Screen::Width(),
                      engine::Screen::Height(), safe.x, safe.y, safe.width, safe.height);
  if (g_game && g_game->world) {
    const engine::Time& time = g_game->world->GetTime();
    text += fmt::format(",\"time\":{},\"realtime\":{},\"frame\":{}", time.TimeSinceStart(),
                        time.RealtimeSinceStartup(), time.FrameCount());
    text += fmt::format(",\"synced\":{}", !g_game->syncWanted && engine::web::SyncIdle());
  }
  text += fmt::format(",\"lang\":\"{}\"", ui::Texts::Code(ui::Texts::Current()));
  engine::World* world = g_game ? g_game->world.get() : nullptr;
  if (world) {
    if (const GameManager* game = world->FindObjectOfType<GameManager>())
      text += fmt::format(",\"state\":{}", static_cast<int>(game->CurrentState()));
    if (const GamePause* pause = GamePause::InstanceOrNull())
      text += fmt::format(",\"paused\":{}", pause->IsPaused());
    if (const UIPause* ui = world->FindObjectOfType<UIPause>()) {
      const auto addRect = [](const char* name, const engine::Button* button) {
        if (const auto* rect =
                button ? button->Owner().GetComponent<engine::RectTransform>() : nullptr) {
          const engine::UiRect r = rect->WorldRect();
          text += fmt::format(",\"{}\":[{},{},{},{}]", name, r.x, r.y, r.width, r.height);
        }
      };
      if (ui->IsScreenShown()) addRect("resume", ui->m_ResumeButton.Get());
      if (ui->IsPauseButtonShown()) addRect("pause", ui->m_PauseButton.Get());
    }
    std::vector<SpinningTop::SpinningTopBase*> tops;
    world->FindObjectsOfType(tops);
    const engine::Camera* camera = engine::Camera::Main();
    for (const auto* top : tops) {
      if (!camera) break;
      const char* who =
          top->BridgePasser() == GameDefine::BridgePasser::Player ? "player" : "rival";
      const engine::Vec3 w = top->GetTransform().Position();
      const engine::Vec3 p = camera->WorldToScreenPoint(w);
      text += fmt::format(",\"{0}\":[{1},{2}],\"{0}World\":[{3},{4},{5}]", who, p.x, p.y, w.x, w.y,
                          w.z);
    }
    if (const GameManager* game = world->FindObjectOfType<GameManager>())
      if (const Stage* stage = game->m_Stage.Get()) AppendRoute(*stage, text);
    std::vector<engine::Button*> buttons;
    world->FindObjectsOfType(buttons);
    text += ",\"buttons\":[";
    bool first = true;
    for (const auto* button : buttons) {
      if (!button->Owner().ActiveInHierarchy() || !button->IsInteractable()) continue;
      const auto* rect = button->Owner().GetComponent<engine::RectTransform>();
      if (!rect) continue;
      const engine::UiRect r = rect->WorldRect();
      text += fmt::format("{}[{},{},{},{}]", first ? "" : ",", r.x, r.y, r.width, r.height);
      first = false;
    }
    text += "]";
  }
  text += "}";
  return text.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
  auto* game = new WebGame();  // never freed: the page keeps running after main returns
  g_game = game;
  game->frameMs.reserve(1 << 16);
  game->options = ParseOptions(argc, argv);
  // Nobody hears a sound before the first tap: the title comes first, its sounds after it.
  engine::SetSoundsDeferred(true);
  ui::Texts::SetLanguage(ui::Texts::Choose(game->options.lang.empty() ? "en" : game->options.lang));
  engine::Resources::SetAssetsDir("/assets");
  engine::FontSettings fonts;
  fonts.latin = "/fonts/DejaVuSans.ttf";
  fonts.japanese = "/fonts/NotoSansJP.ttf";
  engine::Font::SetDefaultSettings(fonts);
  // The texts' glyphs and the digit sprites come drawn in the package (scripts/web.sh): the page
  // has no threads to draw them ahead, and each glyph would cost its first frame milliseconds.
  content::SetBakedFolder("/fonts");
  if (const std::shared_ptr<engine::Font> font = engine::Font::Default()) {
    std::string chars = "0123456789";
    chars += ui::Texts::Characters(ui::Texts::Current());
    font->PrepareCached(chars, {}, -1, content::BakedFile("GlyphFields.cache"));
  }
  engine::web::PrepareInput();
  game->window = engine::GameWindow::Open();
  if (!game->window) {
    engine::log::Error("Web: no WebGL2 context; the game cannot run in this browser");
    EM_ASM({
      if (Module.spinraceNoWebGL2) Module.spinraceNoWebGL2();
    });
    return 1;
  }
  engine::web::MountPersistentFolder(kDataDir);
  game->hidden = !engine::web::PageVisible();
  emscripten_set_visibilitychange_callback(game, false, OnVisibility);
  // 0: the browser's animation frames set the pace.
  emscripten_set_main_loop_arg(Frame, game, 0, false);
  return 0;
}
