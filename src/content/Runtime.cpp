#include "content/Runtime.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "content/DebugContent.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/InputUiFeed.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderService.h"
#include "engine/text/Font.h"
#include "engine/ui/UiEventSystem.h"
#include "flow/Startup.h"
#include "ui/Texts.h"

namespace content {
namespace {
// The UI feed must live as long as the world's services; it is owned by this small service.
class UiFeedHolder : public engine::Service {
 public:
  explicit UiFeedHolder(engine::InputService& input) : feed(input) {}
  engine::InputUiFeed feed;
};
}  // namespace

void InstallServices(engine::World& world, const RuntimeOptions& options) {
  // Order matters: input is polled before the UI reads it, physics steps in the fixed steps.
  auto* input = world.AddService<engine::InputService>();
  auto* feed = world.AddService<UiFeedHolder>(*input);
  auto* ui = world.AddService<engine::UiEventSystem>(world);
  ui->SetInputSource(&feed->feed);
  world.AddService<engine::PhysicsWorld>();
  world.AddService<engine::AudioService>(options.sound
                                             ? engine::AudioService::CreateDeviceBackend()
                                             : std::make_unique<engine::NullAudioBackend>());
  if (options.nullRender) world.AddService<engine::NullRenderService>();
}

std::string GlyphCacheFile() {
  const std::string& dir = engine::Paths::PersistentDataPath();
  return dir.empty() ? std::string() : dir + "/GlyphFields.cache";
}

namespace {
std::string& BakedFolder() {
  static std::string dir;
  return dir;
}
}  // namespace

void SetBakedFolder(std::string dir) {
  BakedFolder() = std::move(dir);
}

std::string BakedFile(std::string_view name) {
  const std::string& dir = BakedFolder();
  return dir.empty() ? std::string() : dir + "/" + std::string(name);
}

namespace {
constexpr std::string_view kDigits = "0123456789";
std::string DebugMenuLetters() {
  std::string out;
  for (char c = '!'; c <= '~'; ++c) out += c;
  return out;
}
}  // namespace

void PrepareGlyphs(bool texts) {
  // Digits first: the title's stage number sprites are made from them in the first scene build,
  // which otherwise draws them itself while the workers are busy with the texts.
  std::string chars(kDigits);
  if (texts) chars += ui::Texts::Characters(ui::Texts::Current());
  if (texts && DebugMenuEnabled()) chars += DebugMenuLetters();
  engine::Font::PrepareDefault(chars, GlyphCacheFile(), BakedFile("GlyphFields.cache"));
}

std::string BakedCharacters(bool everyLanguage) {
  std::string chars(kDigits);
  if (!everyLanguage) return chars + ui::Texts::Characters(ui::Language::English);
  for (const ui::Language language : {ui::Language::English, ui::Language::Japanese})
    chars += ui::Texts::Characters(language);
  return chars + DebugMenuLetters();
}

void Boot(engine::World& world) {
  engine::WorldScope scope(world);
  Common::RuntimeInitializeOnLoad::Startup::Initialize();
  world.LoadSceneImmediate(kBootScene);
}

}  // namespace content
