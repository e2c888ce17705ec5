#pragma once
// The runtime: owns every scene object, runs the frame loop and loads scenes by name.
//
// One frame: services' BeginFrame (input) -> Start of components not yet started -> zero or more
// fixed steps (FixedUpdate of every running component, then each service's FixedStep: physics
// and triggers) -> Start of components made meanwhile -> Update -> routines -> LateUpdate ->
// services' Render -> end of frame: deferred destruction, then a requested scene load ->
// services' EndFrame.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/ObjectTable.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Service.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/Time.h"

namespace engine {

inline constexpr int kPersistentScene = -1;

namespace detail {
size_t NextLocalIndex();
template <typename T>
size_t LocalIndex() {
  static const size_t index = NextLocalIndex();
  return index;
}
struct LocalBase {
  virtual ~LocalBase() = default;
};
template <typename T>
struct LocalOf final : LocalBase {
  T value{};
};
}  // namespace detail

// A world owns everything its objects share: the handle slots and instance ids, the templates,
// the random stream, and per-world state of other layers (World::Local: the screen size, every
// singleton's slot). Two worlds can live side by side and end in either order.
class World {
 public:
  using SceneBuilder = std::function<void(World&)>;

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world that is running; class-wide lookups (singletons, time in routines) go through it.
  // A world becomes current when it is made and when it runs a frame; while it calls its
  // components (waking, loading, destroying, building templates) it is current for that while.
  // When the current world ends, the latest world still alive takes over.
  static World* Current() { return current_; }
  // Ids count from here in every world, so an object's id is the same in every world built the
  // same way, whatever else runs in the process.
  int64_t FirstInstanceId() const { return detail::ObjectTable::kFirstInstanceId; }

  Time& GetTime() { return time_; }
  const Time& GetTime() const { return time_; }
  RandomStream& GetRandom() { return random_; }
  TemplateRegistry& GetTemplates() { return templates_; }
  const TemplateRegistry& GetTemplates() const { return templates_; }

  // Builds the template under `parent` keeping its local placement (or at the root). Awake and
  // OnEnable of the whole tree run after the builder returns. Logs an error and returns null for
  // an unknown path.
  SceneObject* Instantiate(std::string_view path, Transform* parent = nullptr);

  // This world's own T, made on first use and destroyed with the world after its objects. For
  // state that would otherwise be class-wide: a singleton's slot, the screen size.
  template <typename T>
  T& Local() {
    const size_t index = detail::LocalIndex<T>();
    if (index >= locals_.size()) locals_.resize(index + 1);
    auto& local = locals_[index];
    if (!local) local = std::make_unique<detail::LocalOf<T>>();
    return static_cast<detail::LocalOf<T>*>(local.get())->value;
  }
  // Null until the first Local<T>.
  template <typename T>
  const T* FindLocal() const {
    const size_t index = detail::LocalIndex<T>();
    if (index >= locals_.size() || !locals_[index]) return nullptr;
    return &static_cast<const detail::LocalOf<T>*>(locals_[index].get())->value;
  }

  SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Deferred to the end of the frame. Destroying a scene object takes its subtree with it.
  void Destroy(SceneObject* object);
  void Destroy(Component* component);
  // Moves the object's root out of the active scene so that scene loads keep it.
  void DontDestroyOnLoad(SceneObject* object);

  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(const std::string& name) const { return scenes_.contains(name); }
  // Replaces every non-persistent object at the end of this frame.
  void LoadScene(const std::string& name);
  // Loads now (boot, tests). Logs an error for an unknown name. Called during a frame or a load,
  // it waits for the end of the frame like LoadScene.
  void LoadSceneImmediate(const std::string& name);
  const std::string& ActiveSceneName() const { return activeSceneName_; }
  int ActiveSceneId() const { return activeSceneId_; }

  // Active components of type T (object active in hierarchy), in creation order.
  template <typename T>
  T* FindObjectOfType() const {
    for (Component* c : components_) {
      if (!c->owner_->ActiveInHierarchy() || c->IsDestroyRequested()) continue;
      if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
  }
  template <typename T>
  void FindObjectsOfType(std::vector<T*>& out) const {
    for (Component* c : components_) {
      if (!c->owner_->ActiveInHierarchy() || c->IsDestroyRequested()) continue;
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
  }
  // Components of kind T that put themselves here (on enable, as a rule), in that order. The
  // engine's per-frame lookups read these instead of walking every component.
  template <typename T>
  const std::vector<T*>& Registered() {
    return Registry<T>();
  }
  template <typename T>
  void Register(T* component) {
    auto& list = Registry<T>();
    if (std::find(list.begin(), list.end(), component) == list.end()) list.push_back(component);
  }
  // Room for `n` of kind T, so pooled ones coming out mid-race do not grow the list.
  template <typename T>
  void ReserveRegistered(size_t n) {
    Registry<T>().reserve(n);
  }
  template <typename T>
  void Unregister(T* component) {
    std::erase(Registry<T>(), component);
  }

  const std::vector<Transform*>& Roots() const { return roots_; }
  size_t ObjectCount() const { return objects_.size(); }
  size_t ComponentCount() const { return components_.size(); }

  template <typename T, typename... Args>
  T* AddService(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = s.get();
    services_.push_back(std::move(s));
    serviceLookups_.clear();
    return raw;
  }
  // Components ask for their service every frame; each kind's answer is kept until a service
  // is added (none is ever removed).
  template <typename T>
  T* GetService() const {
    using Kind = std::remove_cv_t<T>;
    const void* key = &detail::kLookupKey<Kind>;
    for (const auto& [kept, service] : serviceLookups_)
      if (kept == key) return static_cast<Kind*>(service);
    Kind* found = nullptr;
    for (const auto& s : services_)
      if ((found = dynamic_cast<Kind*>(s.get()))) break;
    serviceLookups_.emplace_back(key, found);
    return found;
  }

  // Runs one frame of `realDelta` seconds (capped at the maximum delta, then scaled).
  void RunFrame(float realDelta);
  void RunFrames(int count, float realDelta = 1.0f / 60.0f) {
    for (int i = 0; i < count; ++i) RunFrame(realDelta);
  }
  // Advances whole frames until `seconds` of unscaled time have passed.
  void RunSeconds(float seconds, float realDelta = 1.0f / 60.0f);

  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutines(const Component& owner);

 private:
  friend class SceneObject;
  friend class Component;
  friend class BuildScope;
  friend class WorldScope;

  struct RoutineEntry {
    RoutineId id;
    Ref<Component> owner;
    Routine routine;
    bool stopped = false;
  };

  struct RegistryBase {
    virtual ~RegistryBase() = default;
  };
  template <typename T>
  struct RegistryOf : RegistryBase {
    std::vector<T*> items;
  };
  static size_t NextRegistryKey() {
    static size_t next = 0;
    return next++;
  }
  template <typename T>
  static size_t RegistryKey() {
    static const size_t key = NextRegistryKey();
    return key;
  }
  template <typename T>
  std::vector<T*>& Registry() {
    const size_t key = RegistryKey<T>();
    if (key >= registries_.size()) registries_.resize(key + 1);
    auto& slot = registries_[key];
    if (!slot) slot = std::make_unique<RegistryOf<T>>();
    return static_cast<RegistryOf<T>*>(slot.get())->items;
  }

  void RegisterComponent(Component* c);
  void RunHook(std::vector<Component*>& list, uint8_t hook, void (Component::*fn)());
  // Back into the hook lists it left while it could not run, at its place in creation order.
  void Rejoin(Component* c);
  void Wake(Component* c);
  void Enable(Component* c);
  void Disable(Component* c);
  void OnActivationChanged(SceneObject& object, bool nowActive);
  void QueueStart(Component* c);
  void RunStarts();
  void RunRoutines();
  void ProcessDestroyQueue();
  void DrainDestroyQueue(std::vector<Ref<Object>>& batch);
  void Teardown(SceneObject& object);
  void TeardownComponent(Component& c);
  void CompactLists();
  void EndBuild();
  void DoLoadScene(const std::string& name);

  static World* current_;
  // First, so that slots and per-world state outlive every object during teardown.
  detail::ObjectTable objectTable_{*this};
  std::vector<std::unique_ptr<detail::LocalBase>> locals_;
  TemplateRegistry templates_;
  RandomStream random_;
  Time time_;
  std::vector<std::unique_ptr<RegistryBase>> registries_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Transform*> roots_;
  std::vector<Component*> components_;
  // The components whose hook may do something, in creation order like components_: each
  // leaves its list the first time its hook turns out to be the default one, and for a while
  // when its hook finds it unable to run (inactive, disabled, not started), until Rejoin.
  std::vector<Component*> fixedUpdates_, updates_, lateUpdates_;
  // Creation order of the next component, and a count of rejoins: after one, a running hook
  // finds its place again.
  uint64_t nextHookOrder_ = 0;
  uint64_t hookRejoins_ = 0;
  std::vector<Component*> startQueue_;
  std::vector<Component*> startWork_;
  std::vector<Component*> pendingAwake_;
  std::vector<Object*> destroyQueue_;
  std::vector<RoutineEntry> routines_;
  std::vector<std::unique_ptr<Service>> services_;
  mutable std::vector<std::pair<const void*, void*>> serviceLookups_;
  std::map<std::string, SceneBuilder> scenes_;
  std::string activeSceneName_;
  std::string pendingScene_;
  bool sceneLoadRequested_ = false;
  bool inFrame_ = false;  // between BeginFrame and Render
  bool loading_ = false;  // a scene is being torn down or built
  int activeSceneId_ = 1;
  int buildDepth_ = 0;
  RoutineId nextRoutineId_ = 1;
  bool listsDirty_ = false;
};

// Makes a world current until the scope ends, then gives the place back to the world that was
// current before (or, if that one has ended meanwhile, to the latest live world).
class WorldScope {
 public:
  explicit WorldScope(World& world);
  ~WorldScope();
  WorldScope(const WorldScope&) = delete;
  WorldScope& operator=(const WorldScope&) = delete;

 private:
  World* previous_;
  uint32_t previousIndex_ = 0;
  uint32_t previousGeneration_ = 0;
};

// The current world's T (World::Local), or the process's own T when no world is current (tools,
// tests without a world). A world's T starts as a copy of the process's, so that what was set
// before any world existed (a window opened first sets the screen size) carries into it.
template <typename T>
T& CurrentLocal() {
  static T detached{};
  World* world = World::Current();
  if (!world) return detached;
  // One lookup on the common path: the screen size alone is read ~100 times a frame.
  if (const T* found = world->FindLocal<T>()) return *const_cast<T*>(found);
  return world->Local<T>() = detached;
}

// While one lives, new components wait with Awake and OnEnable until the outermost scope ends,
// so that builders can set authored fields first.
class BuildScope {
 public:
  explicit BuildScope(World& world) : world_(world) { ++world_.buildDepth_; }
  ~BuildScope() {
    if (--world_.buildDepth_ == 0) world_.EndBuild();
  }
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;

 private:
  World& world_;
};

}  // namespace engine
