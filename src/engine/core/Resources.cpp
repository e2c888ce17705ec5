/*
 * Finds and reads text files below one assets folder, and passes template calls on to a world.
 * LoadText relies on Locate, which refuses absolute paths and ".." before trying extensions.
 * LoadTextAsync does the same read at once and only delays when the request counts as done,
 * measured in the current world's frames.
 */
#include "engine/core/Resources.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextFile.h"
#include "engine/core/World.h"

namespace engine {
namespace {
std::filesystem::path& Dir() {
  static std::filesystem::path dir = SPINRACE_SOURCE_ASSETS;
  return dir;
}
int64_t CurrentFrame() {
  // With no current world the frame is 0, so a request made then waits for a world at frame 1 or
  // later.
  return World::Current() ? World::Current()->GetTime().FrameCount() : 0;
}
}  // namespace

bool TextRequest::IsDone() const {
  return CurrentFrame() >= readyFrame_;
}

void Resources::SetAssetsDir(std::filesystem::path dir) {
  Dir() = std::move(dir);
}
const std::filesystem::path& Resources::AssetsDir() {
  return Dir();
}

namespace {
// Resource paths are relative and stay inside the assets folder.
bool InsideAssets(const std::filesystem::path& rel) {
  // Joining an absolute path with / would discard the assets folder.
  if (rel.empty() || rel.is_absolute()) return false;
  // Compares whole parts, so "a/../b" is refused and "a..b" is allowed.
  for (const auto& part : rel)
    if (part == "..") return false;
  return true;
}
}  // namespace

std::filesystem::path Resources::Locate(std::string_view path) {
  const std::filesystem::path rel(path);
  if (!InsideAssets(rel)) return {};
  for (const char* ext : {".json", ".txt", ""}) {
    std::filesystem::path candidate = Dir() / rel;
    // Appends, so "a.b" tries "a.b.json"; replace_extension would give "a.json".
    candidate += ext;
    // With an error code passed in, a failed lookup counts as no file instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  const auto file = Locate(path);
  if (file.empty()) {
    // Locate returns empty both for a refused path and for a missing file, so the path is tested
    // again to pick the message.
    if (!InsideAssets(std::filesystem::path(path))) {
      log::Error("Resource {0}: not a path inside the assets folder", path);
    } else {
      log::Error("Resource {0}: not found in {1}", path, Dir().string());
    }
    return std::nullopt;
  }
  auto read = ReadTextFile(file);
  if (!read.text) {
    log::Error("Resource {0}: cannot read {1}: {2}", path, file.string(), read.error);
    return std::nullopt;
  }
  return std::move(read.text);
}

std::shared_ptr<TextRequest> Resources::LoadTextAsync(std::string_view path) {
  auto request = std::make_shared<TextRequest>();
  request->text_ = LoadText(path);
  // Asked in frame 10, the request is done from frame 11.
  request->readyFrame_ = CurrentFrame() + 1;
  return request;
}

WaitUntil Resources::Await(std::shared_ptr<TextRequest> request) {
  // The lambda shares ownership, so the request outlives a caller that drops it. It must not be
  // null.
  return WaitUntil{[request] { return request->IsDone(); }};
}

void Templates::Register(std::string path, Builder builder) {
  World* world = World::Current();
  if (!world) {
    log::Error("Template {0}: no world to register in", path);
    return;
  }
  world->GetTemplates().Register(std::move(path), std::move(builder));
}
bool Templates::Exists(std::string_view path) {
  const World* world = World::Current();
  return world && world->GetTemplates().Exists(path);
}
void Templates::Clear() {
  if (World* world = World::Current()) world->GetTemplates().Clear();
}

SceneObject* Templates::Instantiate(std::string_view path, Transform* parent) {
  World* world = parent ? &parent->Object().GetWorld() : World::Current();
  if (!world) {
    log::Error("Template {0}: not registered", path);
    return nullptr;
  }
  return world->Instantiate(path, parent);
}

}  // namespace engine
