#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

World* World::current_ = nullptr;

namespace detail {
size_t NextLocalIndex() {
  static size_t next = 0;
  return next++;
}
}  // namespace detail

WorldScope::WorldScope(World& world) : previous_(World::current_) {
  // Index and generation are kept beside the pointer, since the previous world may die inside the
  // scope and its address or slot be used again.
  if (previous_) {
    previousIndex_ = previous_->objectTable_.WorldIndex();
    previousGeneration_ = previous_->objectTable_.WorldGeneration();
  }
  World::current_ = &world;
}

WorldScope::~WorldScope() {
  if (!previous_) {
    World::current_ = nullptr;
    return;
  }
  const auto& worlds = detail::WorldEntries();
  // The bounds check comes first; then pointer and generation must both match, so a stale pointer
  // is compared and not followed.
  const bool alive = previousIndex_ < worlds.size() && worlds[previousIndex_].world == previous_ &&
                     worlds[previousIndex_].generation == previousGeneration_;
  World::current_ = alive ? previous_ : detail::LatestLiveWorld(nullptr);
}

World::World() {
  current_ = this;
  components_.reserve(1024);
  fixedUpdates_.reserve(1024);
  updates_.reserve(1024);
  lateUpdates_.reserve(1024);
  startQueue_.reserve(256);
  startWork_.reserve(256);
  routines_.reserve(64);
}

World::~World() {
  {
    // Tear down in an orderly way so OnDisable/OnDestroy run while everything still exists, and
    // with this world current, so that the callbacks' class-wide lookups land here. An OnDestroy
    // may make new objects; a few rounds take those too.
    WorldScope scope(*this);
    // Capped at 8 rounds, so an OnDestroy that keeps spawning cannot hold up the destructor for
    // good.
    for (int round = 0; round < 8 && !roots_.empty(); ++round) {
      for (Transform* root : std::vector<Transform*>(roots_)) Destroy(&root->Object());
      ProcessDestroyQueue();
    }
    routines_.clear();
  }
  if (current_ == this) current_ = detail::LatestLiveWorld(this);
}

SceneObject* World::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject* obj = objects_.back().get();
  obj->sceneId_ = activeSceneId_;
  // Starts out as a root; SetParent then takes it off the list through OnParentChanged and keeps
  // the local values.
  roots_.push_back(&obj->transform_);
  if (parent) obj->transform_.SetParent(parent, false);
  return obj;
}

void World::RegisterComponent(Component* c) {
  c->Join(objectTable_);
  components_.push_back(c);
  c->hookOrder_ = nextHookOrder_++;
  fixedUpdates_.push_back(c);
  updates_.push_back(c);
  lateUpdates_.push_back(c);
  if (c->owner_->tornDown_) {
    // Added to an object whose teardown already ran (from some other OnDestroy): it would never
    // get its OnDisable/OnDestroy, so it never wakes and goes with its object.
    c->destroyRequested_ = true;
    c->tornDown_ = true;
    return;
  }
  if (buildDepth_ > 0) {
    pendingAwake_.push_back(c);
  } else if (c->owner_->ActiveInHierarchy()) {
    WorldScope scope(*this);
    Wake(c);
  }
}

void World::Wake(Component* c) {
  // Set before the call, so that an Awake that toggles its object does not wake the component
  // again.
  c->awoken_ = true;
  c->Awake();
  // Checked after Awake, which may have disabled, deactivated or destroyed the component.
  if (c->enabled_ && c->owner_->ActiveInHierarchy() && !c->IsDestroyRequested()) Enable(c);
}

void World::Enable(Component* c) {
  if (c->enableCalled_) return;
  c->enableCalled_ = true;
  Rejoin(c);
  c->OnEnable();
  QueueStart(c);
}

void World::Rejoin(Component* c) {
  c->leavingHooks_ = 0;  // still listed: it simply stays
  if (c->absentHooks_ == 0 || c->IsDestroyRequested()) return;
  const auto join = [c](std::vector<Component*>& list, uint8_t hook) {
    if ((c->absentHooks_ & hook) == 0 || (c->unusedHooks_ & hook) != 0) return;
    const auto at = std::lower_bound(
        list.begin(), list.end(), c,
        [](const Component* a, const Component* b) { return a->hookOrder_ < b->hookOrder_; });
    list.insert(at, c);
  };
  join(fixedUpdates_, Component::kFixedUpdateHook);
  join(updates_, Component::kUpdateHook);
  join(lateUpdates_, Component::kLateUpdateHook);
  c->absentHooks_ = 0;
  ++hookRejoins_;
}

void World::Disable(Component* c) {
  if (!c->enableCalled_) return;
  c->enableCalled_ = false;
  c->OnDisable();
}

void World::QueueStart(Component* c) {
  // Start runs once in a lifetime, and startQueued_ keeps a component that is toggled before it
  // from being queued twice.
  if (c->started_ || c->startQueued_) return;
  c->startQueued_ = true;
  startQueue_.push_back(c);
}

void World::OnActivationChanged(SceneObject& object, bool nowActive) {
  WorldScope scope(*this);
  auto& comps = object.components_;
  // By index with a live size, since a callback may add components and move the vector's storage.
  for (size_t i = 0; i < comps.size(); ++i) {
    // A callback switched the object back; the nested change has brought every component along.
    if (object.activeInHierarchy_ != nowActive) return;
    Component* c = comps[i].get();
    if (c->IsDestroyRequested()) continue;
    if (nowActive) {
      if (!c->awoken_) {
        if (buildDepth_ > 0) {
          pendingAwake_.push_back(c);
        } else {
          Wake(c);
        }
      } else if (c->enabled_) {
        Enable(c);
      }
    } else {
      Disable(c);
      StopRoutines(*c);
    }
  }
}

void World::EndBuild() {
  WorldScope scope(*this);
  std::vector<Component*> pending;
  // Swapped out, so that components queued by an Awake do not disturb the walk. The list may hold
  // one twice, if its object was switched off and on during the build; awoken_ skips the second
  // entry.
  pending.swap(pendingAwake_);
  for (Component* c : pending) {
    if (c->awoken_ || c->IsDestroyRequested()) continue;
    if (c->owner_->ActiveInHierarchy()) Wake(c);
  }
}

void World::RunStarts() {
  while (!startQueue_.empty()) {
    startWork_.swap(startQueue_);
    for (Component* c : startWork_) {
      c->startQueued_ = false;
      if (c->started_ || !c->IsActiveAndEnabled()) continue;
      c->started_ = true;
      Rejoin(c);
      c->Start();
    }
    startWork_.clear();
  }
}

void World::Destroy(SceneObject* object) {
  if (!object || object->destroyRequested_) return;
  struct Marker {
    static void Mark(SceneObject& o) {
      o.destroyRequested_ = true;
      for (auto& c : o.components_) c->destroyRequested_ = true;
      for (Transform* child : o.transform_.Children()) Mark(child->Object());
    }
  };
  // The whole subtree is marked at once, but only its top is queued, as Teardown reaches the
  // children itself.
  Marker::Mark(*object);
  destroyQueue_.push_back(object);
}

void World::Destroy(Component* component) {
  if (!component || component->destroyRequested_) return;
  component->destroyRequested_ = true;
  destroyQueue_.push_back(component);
}

void World::DontDestroyOnLoad(SceneObject* object) {
  if (!object) return;
  // The root carries the mark, so a call on a child keeps its whole tree.
  object->GetTransform().Root()->Object().sceneId_ = kPersistentScene;
}

void World::TeardownComponent(Component& c) {
  if (c.tornDown_) return;
  // Set first, so StartRoutine refuses routines from the callbacks below.
  c.destroyRequested_ = true;
  Disable(&c);
  if (c.awoken_) c.OnDestroy();
  StopRoutines(c);
  c.tornDown_ = true;
}

void World::Teardown(SceneObject& object) {
  if (object.tornDown_) return;
  object.destroyRequested_ = true;
  // Children first, like leaving a tree.
  const std::vector<Transform*> children = object.transform_.Children();
  for (Transform* child : children) Teardown(child->Object());
  // The live size also takes in components that an OnDestroy adds to this object.
  for (size_t i = 0; i < object.components_.size(); ++i) TeardownComponent(*object.components_[i]);
  object.tornDown_ = true;
}

void World::ProcessDestroyQueue() {
  if (destroyQueue_.empty()) return;
  WorldScope scope(*this);
  std::vector<Ref<Object>> batch;
  do {
    DrainDestroyQueue(batch);
    // Objects the batch left behind: children attached to a dying parent during its teardown,
    // and marked children moved out from under it before it went. Both go now.
    for (auto& o : objects_) {
      if (o->tornDown_) continue;
      const Transform* parent = o->transform_.Parent();
      if (o->destroyRequested_ || (parent && parent->Object().tornDown_)) {
        o->destroyRequested_ = true;
        destroyQueue_.push_back(o.get());
      }
    }
  } while (!destroyQueue_.empty());
  CompactLists();
}

void World::DrainDestroyQueue(std::vector<Ref<Object>>& batch) {
  while (!destroyQueue_.empty()) {
    batch.clear();
    for (Object* o : destroyQueue_) batch.emplace_back(o);
    // Emptied before the callbacks, whose own Destroy calls then form the next batch.
    destroyQueue_.clear();
    for (auto& ref : batch) {
      Object* o = ref.Get();
      if (!o || o->tornDown_) continue;
      if (auto* so = dynamic_cast<SceneObject*>(o)) {
        Teardown(*so);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        TeardownComponent(*c);
      }
    }
  }
}

void World::CompactLists() {
  auto dead = [](const Component* c) { return c->tornDown_ || c->owner_->tornDown_; };
  std::erase_if(components_, dead);
  std::erase_if(fixedUpdates_, dead);
  std::erase_if(updates_, dead);
  std::erase_if(lateUpdates_, dead);
  std::erase_if(startQueue_, dead);
  std::erase_if(pendingAwake_, dead);
  // Detach dying subtrees from living parents, and dying roots from the root list.
  for (auto& o : objects_) {
    if (!o->tornDown_) {
      if (std::erase_if(o->components_, [](const auto& c) { return c->tornDown_; }) > 0)
        o->ForgetLookups();
      continue;
    }
    Transform* parent = o->transform_.Parent();
    if (parent && !parent->Object().tornDown_) {
      o->transform_.DetachFromParent();
    } else if (!parent) {
      std::erase(roots_, &o->transform_);
    }
  }
  std::erase_if(objects_, [](const auto& o) { return o->tornDown_; });
}

void World::RegisterScene(std::string name, SceneBuilder builder) {
  scenes_[std::move(name)] = std::move(builder);
}

void World::LoadScene(const std::string& name) {
  pendingScene_ = name;
  sceneLoadRequested_ = true;
}

void World::LoadSceneImmediate(const std::string& name) {
  // Inside a frame the caller and the lists being walked would be freed under it; inside a load
  // the builder's fresh objects would be. Either way it waits for the end of the frame.
  if (inFrame_ || loading_) {
    log::Warning("Scene {0}: loads at the end of the frame, not while one is running", name);
    LoadScene(name);
    return;
  }
  DoLoadScene(name);
}

void World::DoLoadScene(const std::string& name) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    log::Error("Scene {0}: not registered", name);
    return;
  }
  WorldScope scope(*this);
  loading_ = true;
  // Clears the flag on exit even if a builder throws.
  struct LoadingFlag {
    bool& flag;
    ~LoadingFlag() { flag = false; }
  } loadingFlag{loading_};
  // An OnDestroy may spawn objects into the closing scene; a few rounds take those too.
  for (int round = 0; round < 8; ++round) {
    bool any = false;
    for (Transform* root : std::vector<Transform*>(roots_)) {
      if (root->Object().sceneId_ == kPersistentScene) continue;
      Destroy(&root->Object());
      any = true;
    }
    if (!any) break;
    ProcessDestroyQueue();
  }
  // Raised before the builder runs, so that its objects carry the new id; persistent roots keep
  // theirs.
  ++activeSceneId_;
  activeSceneName_ = name;
  // A copy: the builder may register scenes, even its own name, while it runs.
  const SceneBuilder builder = it->second;
  // Declared last, so it is destroyed first, while loading_ is still set and this world still
  // current.
  BuildScope build(*this);
  builder(*this);
}

SceneObject* World::Instantiate(std::string_view path, Transform* parent) {
  const TemplateRegistry::Builder* builder = templates_.Find(path);
  if (!builder) {
    log::Error("Template {0}: not registered", path);
    return nullptr;
  }
  WorldScope scope(*this);
  BuildScope buildScope(*this);
  SceneObject* root = (*builder)(*this);
  // Joined before the build scope ends, so the pending components see the parent's active state.
  if (root && parent) root->GetTransform().SetParent(parent, false);
  return root;
}

RoutineId World::StartRoutine(Component& owner, Routine routine) {
  if (!owner.owner_->ActiveInHierarchy() || owner.IsDestroyRequested()) {
    log::Warning("Routine not started: {0} is inactive", owner.owner_->Name());
    return 0;
  }
  WorldScope scope(*this);
  const RoutineId id = nextRoutineId_++;
  const size_t index = routines_.size();
  routines_.push_back({id, Ref<Component>(&owner), std::move(routine)});
  // Runs until its first wait, like a direct call. The vector may grow meanwhile.
  Routine::Handle h;
  {
    Routine& r = routines_[index].routine;
    r.Resume();
  }
  if (routines_[index].routine.Done()) routines_[index].stopped = true;
  (void)h;
  return id;
}

void World::StopRoutine(RoutineId id) {
  // Only flagged: erasing here could shift entries under RunRoutines, or destroy the routine that
  // is running.
  for (auto& r : routines_)
    if (r.id == id) r.stopped = true;
}

void World::StopRoutines(const Component& owner) {
  for (auto& r : routines_)
    if (r.owner.Get() == &owner || !r.owner) r.stopped = true;
}

void World::RunRoutines() {
  // Routines started during the pass have already run to their first wait, so they are left for
  // the next frame.
  const size_t count = routines_.size();
  bool anyStopped = false;
  for (size_t i = 0; i < count; ++i) {
    if (routines_[i].stopped) {
      anyStopped = true;
      continue;
    }
    Component* owner = routines_[i].owner.Get();
    if (!owner || !owner->owner_->ActiveInHierarchy()) {
      routines_[i].stopped = true;
      anyStopped = true;
      continue;
    }
    const bool alive =
        routines_[i].routine.Step(time_.frameCount_, time_.time_, time_.RealtimeSinceStartup());
    if (!alive) {
      routines_[i].stopped = true;
      anyStopped = true;
    }
  }
  if (anyStopped) std::erase_if(routines_, [](const RoutineEntry& r) { return r.stopped; });
}

void World::RunHook(std::vector<Component*>& list, uint8_t hook, void (Component::*fn)()) {
  // Components made by a hook wait for the next frame, as they have not started yet.
  const uint64_t made = nextHookOrder_;
  const auto byOrder = [](const Component* a, uint64_t order) { return a->hookOrder_ < order; };
  bool leaving = false;
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (c->hookOrder_ >= made) break;
    // IsActiveAndEnabled, read in place: this test runs for every entry of every hook.
    if (!c->started_ || !c->enabled_ || !c->owner_->ActiveInHierarchy() ||
        c->IsDestroyRequested()) {
      // Most of a course sleeps: walking past it every frame cost more than the hooks run.
      c->leavingHooks_ |= hook;
      leaving = true;
      continue;
    }
    const uint64_t rejoins = hookRejoins_;
    (c->*fn)();
    leaving |= (c->unusedHooks_ & hook) != 0;
    // Something rejoined the list meanwhile, maybe before this one: carry on after it.
    if (hookRejoins_ != rejoins)
      i = static_cast<size_t>(
              std::lower_bound(list.begin(), list.end(), c->hookOrder_ + 1, byOrder) -
              list.begin()) -
          1;
  }
  if (!leaving) return;
  std::erase_if(list, [hook](Component* c) {
    if ((c->unusedHooks_ & hook) != 0) return true;
    if ((c->leavingHooks_ & hook) == 0) return false;
    c->leavingHooks_ &= static_cast<uint8_t>(~hook);
    c->absentHooks_ |= hook;
    return true;
  });
}

void World::RunFrame(float realDelta) {
  current_ = this;
  // The cap bounds the catch-up: at the defaults, a 0.5 s hitch counts as 1/3 s, which is 16 fixed
  // steps with about 0.013 s carried over.
  time_.unscaledDeltaTime_ = std::clamp(realDelta, 0.0f, time_.maximumDeltaTime_);
  time_.deltaTime_ = time_.unscaledDeltaTime_ * time_.timeScale_;
  time_.time_ += time_.deltaTime_;
  time_.unscaledTime_ += time_.unscaledDeltaTime_;
  ++time_.frameCount_;

  inFrame_ = true;
  for (auto& s : services_) s->BeginFrame(*this);
  RunStarts();

  time_.fixedAccumulator_ += time_.deltaTime_;
  const double step = time_.fixedDeltaTime_;
  // The tolerance takes a sum that rounding left just under one step; the remainder may then dip
  // below 0.
  while (time_.fixedAccumulator_ >= step - 1e-7) {
    time_.fixedAccumulator_ -= step;
    time_.inFixedStep_ = true;
    RunHook(fixedUpdates_, Component::kFixedUpdateHook, &Component::FixedUpdate);
    for (auto& s : services_) s->FixedStep(*this, time_.fixedDeltaTime_);
    time_.inFixedStep_ = false;
  }
  // Components made in the fixed steps start here, in time for this frame's Update.
  RunStarts();

  RunHook(updates_, Component::kUpdateHook, &Component::Update);
  RunRoutines();
  RunHook(lateUpdates_, Component::kLateUpdateHook, &Component::LateUpdate);
  for (auto& s : services_) s->Render(*this);
  inFrame_ = false;

  ProcessDestroyQueue();
  if (sceneLoadRequested_) {
    // Cleared before the load, so that a LoadScene call made during it is kept for the next frame.
    sceneLoadRequested_ = false;
    DoLoadScene(pendingScene_);
  }
  for (auto& s : services_) s->EndFrame(*this);
}

void World::RunSeconds(float seconds, float realDelta) {
  // The margin absorbs rounding: from 0, one second in steps of 0.02f sums to 0.99999998, which
  // ends after 50 frames, not 51. realDelta must be above 0, or the time never gets there.
  const double end = time_.unscaledTime_ + seconds - 1e-6;
  while (time_.unscaledTime_ < end) RunFrame(realDelta);
}

}  // namespace engine
