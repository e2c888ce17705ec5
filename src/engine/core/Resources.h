#pragma once
// Text assets loaded by path without extension from the assets folder, and object templates
// registered by resource path.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class World;

// An asynchronous load: done on a later frame than the one that asked.
class TextRequest {
 public:
  bool IsDone() const;
  // Null when the asset was missing or unreadable (the error is logged).
  const std::optional<std::string>& Text() const { return text_; }

 private:
  friend class Resources;
  std::optional<std::string> text_;
  int64_t readyFrame_ = 0;
};

class Resources {
 public:
  static void SetAssetsDir(std::filesystem::path dir);
  static const std::filesystem::path& AssetsDir();
  // The file for a resource path: tries ".json", ".txt" and the bare name. Empty if none.
  static std::filesystem::path Locate(std::string_view path);
  // Logs "Resource <path>: <reason>" as an error and returns null on failure.
  static std::optional<std::string> LoadText(std::string_view path);
  static std::shared_ptr<TextRequest> LoadTextAsync(std::string_view path);
  // Waits for the request inside a routine: co_await Resources::Await(request).
  static WaitUntil Await(std::shared_ptr<TextRequest> request);
};

// Class-wide access to the templates of a world (each world keeps its own registry,
// World::GetTemplates). Registering and clearing go to the current world; instantiating under a
// parent builds in the parent's world, otherwise in the current one.
class Templates {
 public:
  using Builder = std::function<SceneObject*(World&)>;
  // Logs an error and registers nothing when no world is current.
  static void Register(std::string path, Builder builder);
  static bool Exists(std::string_view path);
  // See World::Instantiate. Logs an error and returns null for an unknown path.
  static SceneObject* Instantiate(std::string_view path, Transform* parent = nullptr);
  static void Clear();
};

}  // namespace engine
