#pragma once
// Lookups and edits over a scene object and its subtree. Searches go depth first in child order;
// "includeInactive" false skips objects that are not active in the hierarchy, and their subtrees.
// A lookup that finds nothing returns null.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace SceneObjectExtension {

// The suffix the engine gives the names of instantiated objects.
inline constexpr std::string_view CLONE_SUFFIX = "(Clone)";

bool IsActive(const engine::SceneObject& self);
// Names from the top of the hierarchy down to the object, joined with "/".
std::string FullName(const engine::SceneObject& self);
void TrimCloneSuffix(engine::SceneObject& self);

template <typename T>
T* SafeGetComponent(engine::SceneObject& self) {
  if (T* existing = self.GetComponent<T>()) return existing;
  return self.AddComponent<T>();
}
template <typename T>
bool HasComponent(const engine::SceneObject& self) {
  return self.GetComponent<T>() != nullptr;
}
// Destruction is deferred to the end of the frame, as every destroy in the engine.
template <typename T>
void RemoveComponent(engine::SceneObject& self) {
  if (T* c = self.GetComponent<T>()) self.GetWorld().Destroy(c);
}
template <typename T>
void RemoveComponents(engine::SceneObject& self) {
  std::vector<T*> all;
  self.GetComponents(all);
  for (T* c : all) self.GetWorld().Destroy(c);
}

// Every descendant, not the object itself.
std::vector<engine::SceneObject*> GetChildren(engine::SceneObject& self, bool includeInactive);
std::vector<engine::SceneObject*> GetChildrenWithoutGrandchildren(engine::SceneObject& self);
template <typename T>
std::vector<T*> GetComponentsInChildrenWithoutSelf(engine::SceneObject& self,
                                                   bool includeInactive) {
  std::vector<T*> out;
  for (engine::SceneObject* child : GetChildren(self, includeInactive)) child->GetComponents(out);
  return out;
}
// Detaches and destroys every active descendant.
void RemoveChildren(engine::SceneObject& self);

// A child by name, or by a path of child names separated by "/".
engine::Transform* Find(engine::SceneObject& self, std::string_view name);
engine::SceneObject* FindSceneObject(engine::SceneObject& self, std::string_view name);
template <typename T>
T* FindComponent(engine::SceneObject& self, std::string_view name) {
  engine::Transform* t = Find(self, name);
  return t ? t->Object().GetComponent<T>() : nullptr;
}
// The first object of the subtree (itself included) named `name`; no path handling.
engine::SceneObject* FindSceneObjectDeep(engine::SceneObject& self, std::string_view name,
                                         bool includeInactive);

bool HasChild(const engine::SceneObject& self);
// Null when index is outside the children.
engine::SceneObject* GetChild(const engine::SceneObject& self, int index);
// Keeps the world placement.
void SetParent(engine::SceneObject& self, engine::SceneObject& parent);
void SetParent(engine::SceneObject& self, engine::Component& parent);
bool HasParent(const engine::SceneObject& self);
engine::SceneObject* GetParent(const engine::SceneObject& self);
engine::SceneObject& GetRoot(engine::SceneObject& self);
void SetLayer(engine::SceneObject& self, int layer);
int GetLayer(const engine::SceneObject& self);
bool CompLayer(const engine::SceneObject& self, int layer);
void SetLayerRecursively(engine::SceneObject& self, int layer);

}  // namespace SceneObjectExtension

namespace SceneObjectExtensions {

void SetActiveIfNot(engine::SceneObject& self, bool flag);
// Every transform of the subtree (itself included) named like the path's first segment is tried
// in turn; the first from which the remaining segments are found as children wins.
engine::SceneObject* FindDeep(engine::SceneObject& self, std::string_view name,
                              bool includeInactive);
std::vector<engine::SceneObject*> FindDeepList(engine::SceneObject& self, std::string_view name,
                                               bool includeInactive);
std::vector<engine::SceneObject*> GetChildrens(engine::SceneObject& self, bool includeInactive);

}  // namespace SceneObjectExtensions
