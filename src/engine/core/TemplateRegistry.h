#pragma once
// One world's named builders of object trees, by resource path. World::Instantiate builds one.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;
class World;

class TemplateRegistry {
 public:
  using Builder = std::function<SceneObject*(World&)>;

  // A later registration under the same path replaces the earlier one.
  void Register(std::string path, Builder builder) {
    builders_[std::move(path)] = std::move(builder);
  }
  bool Exists(std::string_view path) const { return builders_.contains(path); }
  // Null for an unknown path.
  const Builder* Find(std::string_view path) const {
    auto it = builders_.find(path);
    return it == builders_.end() ? nullptr : &it->second;
  }
  void Clear() { builders_.clear(); }

 private:
  std::map<std::string, Builder, std::less<>> builders_;
};

}  // namespace engine
