/*
 * Ties a transform, held by value, to a list of owned components and answers typed queries over
 * them, on the object alone, down its subtree or up its parents. Queries test with dynamic_cast in
 * the order components were attached, so a base class finds derived components and the first match
 * wins. Hierarchy steps go through Transform pointers and back by Object().
 */
#pragma once
// A node of the scene: a name, an active flag, a layer, a transform and its components.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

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
    // T's constructor runs before Attach sets the owner, so code that needs the object belongs in
    // Awake.
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) {
    // activeInHierarchy_ is false for the whole subtree of an inactive object, so the search can
    // stop here.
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
  // Starts at this object itself and ignores active flags.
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

  World* world_;
  // Declared before components_, so components are destroyed first, while the transform still
  // exists.
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  // Cached: activeSelf_ and the parent's value, kept current by RefreshActiveInHierarchy.
  bool activeInHierarchy_ = true;
  int layer_ = 0;
  // Counts only while this object is a root; SceneId() reads it there.
  int sceneId_ = 0;
};

template <typename T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace engine
