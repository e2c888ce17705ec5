#pragma once
// A node of the scene: a name, an active flag, a layer, a transform and its components.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

namespace detail {
// One address per component kind: the key of the lookup cache.
template <typename T>
inline constexpr char kLookupKey = 0;
}  // namespace detail

class SceneObject : public Object {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject() override;

  World& GetWorld() const { return *world_; }
  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  // The scene this object's root belongs to; kPersistentScene survives scene loads.
  int SceneId() const;

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  template <typename T>
  T* GetComponent() const {
    return static_cast<T*>(static_cast<std::remove_cv_t<T>*>(Lookup<std::remove_cv_t<T>>().found));
  }
  template <typename T>
  void GetComponents(std::vector<T*>& out) const {
    ForEachComponent<T>([&out](T& t) { out.push_back(&t); });
  }
  // fn(T&) for each component of kind T, in order; without a type test when there is one.
  template <typename T, typename Fn>
  void ForEachComponent(Fn&& fn) const {
    const LookupEntry& e = Lookup<std::remove_cv_t<T>>();
    if (!e.found) return;
    if (e.more == 0) {
      fn(*static_cast<std::remove_cv_t<T>*>(e.found));
      return;
    }
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) fn(*t);
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.Children())
      if (T* t = child->Object().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (Transform* child : transform_.Children())
      child->Object().GetComponentsInChildren<T>(out, includeInactive);
  }
  template <typename T>
  T* GetComponentInParent() {
    for (Transform* t = &transform_; t; t = t->Parent())
      if (T* c = t->Object().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Transform;
  friend class World;
  void Attach(std::unique_ptr<Component> component);
  void OnParentChanged(bool wasActiveInHierarchy);
  void RefreshActiveInHierarchy();
  int RootIndex() const;
  void SetRootIndex(int index);
  void ForgetLookups() const {
    lookups_ = {};
    nextLookup_ = 0;
  }

  // The answer found for each of the last few kinds asked: the first component of the kind
  // (pointing at the kind's own subobject; void so that one slot fits every kind), and whether
  // more than one has it.
  struct LookupEntry {
    const void* key = nullptr;
    void* found = nullptr;
    uint32_t more = 0;
  };
  static constexpr int kLookupSlots = 6;
  // Per-frame code asks the same few objects for the same few kinds: the answer (a miss too)
  // is kept until the component list changes, so the type test runs once per kind.
  template <typename T>
  const LookupEntry& Lookup() const {
    const void* key = &detail::kLookupKey<T>;
    for (const LookupEntry& e : lookups_)
      if (e.key == key) return e;
    LookupEntry& slot = lookups_[nextLookup_];
    nextLookup_ = static_cast<uint8_t>((nextLookup_ + 1) % kLookupSlots);
    slot = {key, nullptr, 0};
    for (const auto& c : components_) {
      T* t = dynamic_cast<T*>(c.get());
      if (!t) continue;
      if (slot.found) {
        slot.more = 1;
        break;
      }
      slot.found = t;
    }
    return slot;
  }

  World* world_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  int layer_ = 0;
  int sceneId_ = 0;
  mutable std::array<LookupEntry, kLookupSlots> lookups_{};
  mutable uint8_t nextLookup_ = 0;
};

template <typename T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace engine
