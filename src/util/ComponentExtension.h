/*
 * Lets code that holds only a component use the scene-object helpers without fetching the owner
 * itself. The templates are defined here so that they can be instantiated for the caller's type,
 * and the rest are defined in the source file. Object searches return pointers into the existing
 * tree, with null for no match.
 */
#pragma once
// The scene-object helpers reached from a component: each works on the component's object.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "util/SceneObjectExtension.h"

namespace engine {
// A declaration is enough for the reference below, so users of this header need not include the
// mesh header.
struct Mesh;
}

namespace ComponentExtension {

void SetSceneObjectActive(engine::Component& self, bool active);
bool IsSceneObjectActive(const engine::Component& self);

template <typename T>
T* AddComponent(engine::Component& self) {
  // Calls the owner directly, whereas the other component templates go through
  // SceneObjectExtension.
  return self.Owner().AddComponent<T>();
}
template <typename T>
T* SafeGetComponent(engine::Component& self) {
  return SceneObjectExtension::SafeGetComponent<T>(self.Owner());
}
template <typename T>
bool HasComponent(const engine::Component& self) {
  return SceneObjectExtension::HasComponent<T>(self.Owner());
}
template <typename T>
void RemoveComponent(engine::Component& self) {
  SceneObjectExtension::RemoveComponent<T>(self.Owner());
}
template <typename T>
void RemoveComponents(engine::Component& self) {
  SceneObjectExtension::RemoveComponents<T>(self.Owner());
}

// Returns descendants of every depth, each parent before its children, without the object itself.
// When includeInactive is false, an inactive object hides its whole branch.
std::vector<engine::SceneObject*> GetChildrens(engine::Component& self, bool includeInactive);
// Returns direct children only, inactive ones included.
std::vector<engine::SceneObject*> GetChildrenWithoutGrandchildren(engine::Component& self);
template <typename T>
std::vector<T*> GetComponentsInChildrenWithoutSelf(engine::Component& self, bool includeInactive) {
  return SceneObjectExtension::GetComponentsInChildrenWithoutSelf<T>(self.Owner(), includeInactive);
}
// Removes descendants that are active in the hierarchy; inactive ones are not picked.
void RemoveChildren(engine::Component& self);

// The name may be a path such as "a/b", whose first segment must be a direct child. An empty name
// gives null.
engine::Transform* Find(engine::Component& self, std::string_view name);
engine::SceneObject* FindSceneObject(engine::Component& self, std::string_view name);
template <typename T>
T* FindComponent(engine::Component& self, std::string_view name) {
  return SceneObjectExtension::FindComponent<T>(self.Owner(), name);
}
// The first segment may match the object itself or a descendant at any depth; the rest must follow
// as child names.
engine::SceneObject* FindDeep(engine::Component& self, std::string_view name, bool includeInactive);
engine::SceneObject* FindSceneObjectDeep(engine::Component& self, std::string_view name,
                                         bool includeInactive);

bool HasChild(const engine::Component& self);
// A negative or too large index gives null.
engine::SceneObject* GetChild(const engine::Component& self, int index);
void SetParent(engine::Component& self, engine::Component& parent);
void SetParent(engine::Component& self, engine::SceneObject& parent);
bool HasParent(const engine::Component& self);
engine::SceneObject* GetParent(const engine::Component& self);
engine::SceneObject& GetRoot(engine::Component& self);
void SetLayer(engine::Component& self, int layer);
int GetLayer(const engine::Component& self);
// Tests for an equal layer number, not for a bit in a mask.
bool CompLayer(const engine::Component& self, int layer);
// Covers the object itself and its inactive descendants too.
void SetLayerRecursively(engine::Component& self, int layer);

// Every vertex at exactly the same position gets the mean of their normals (not re-normalised).
void MeshNormalAverage(engine::Mesh& mesh);

}  // namespace ComponentExtension
