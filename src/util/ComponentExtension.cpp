/*
 * Passes calls made on a component to the helpers for the scene object that owns it, so the rules
 * for inactive objects, paths and null results are set there. The exception is the mesh function,
 * which works on vertex data alone: it groups vertices by position and gives each group one shared
 * normal.
 */
#include "util/ComponentExtension.h"

#include <map>
#include <tuple>

#include "engine/render/Mesh.h"
#include "util/SceneObjectExtension.h"

namespace ComponentExtension {

namespace SO = SceneObjectExtension;
using engine::Component;
using engine::SceneObject;

void SetSceneObjectActive(Component& self, bool active) {
  self.Owner().SetActive(active);
}
// Reads the object's own flag, not the ActiveInHierarchy state that the descendant searches filter
// by.
bool IsSceneObjectActive(const Component& self) {
  return self.Owner().ActiveSelf();
}

std::vector<SceneObject*> GetChildrens(Component& self, bool includeInactive) {
  return SO::GetChildren(self.Owner(), includeInactive);
}
std::vector<SceneObject*> GetChildrenWithoutGrandchildren(Component& self) {
  return SO::GetChildrenWithoutGrandchildren(self.Owner());
}
void RemoveChildren(Component& self) {
  SO::RemoveChildren(self.Owner());
}

engine::Transform* Find(Component& self, std::string_view name) {
  return SO::Find(self.Owner(), name);
}
SceneObject* FindSceneObject(Component& self, std::string_view name) {
  return SO::FindSceneObject(self.Owner(), name);
}
// This goes to SceneObjectExtensions, with a final s, whose search splits the name at slashes:
// "a/b" finds a child b under an a at any depth.
SceneObject* FindDeep(Component& self, std::string_view name, bool includeInactive) {
  return SceneObjectExtensions::FindDeep(self.Owner(), name, includeInactive);
}
// Unlike the function of the same name in SceneObjectExtension, which compares the whole name,
// this one treats slashes as path separators because it goes through FindDeep.
SceneObject* FindSceneObjectDeep(Component& self, std::string_view name, bool includeInactive) {
  return FindDeep(self, name, includeInactive);
}

bool HasChild(const Component& self) {
  return SO::HasChild(self.Owner());
}
SceneObject* GetChild(const Component& self, int index) {
  return SO::GetChild(self.Owner(), index);
}
void SetParent(Component& self, Component& parent) {
  SO::SetParent(self.Owner(), parent.Owner());
}
void SetParent(Component& self, SceneObject& parent) {
  SO::SetParent(self.Owner(), parent);
}
bool HasParent(const Component& self) {
  return SO::HasParent(self.Owner());
}
SceneObject* GetParent(const Component& self) {
  return SO::GetParent(self.Owner());
}
SceneObject& GetRoot(Component& self) {
  return SO::GetRoot(self.Owner());
}
void SetLayer(Component& self, int layer) {
  SO::SetLayer(self.Owner(), layer);
}
int GetLayer(const Component& self) {
  return SO::GetLayer(self.Owner());
}
bool CompLayer(const Component& self, int layer) {
  return SO::CompLayer(self.Owner(), layer);
}
void SetLayerRecursively(Component& self, int layer) {
  SO::SetLayerRecursively(self.Owner(), layer);
}

void MeshNormalAverage(engine::Mesh& mesh) {
  // A mesh without one normal per position is left unchanged, since the loops below use the same
  // index for both arrays.
  if (mesh.normals.size() != mesh.positions.size()) return;
  // Exact equality on purpose: only vertices split at one corner are merged.
  auto key = [](const engine::Vec3& p) { return std::make_tuple(p.x, p.y, p.z); };
  std::map<std::tuple<float, float, float>, std::vector<size_t>> groups;
  for (size_t i = 0; i < mesh.positions.size(); ++i) groups[key(mesh.positions[i])].push_back(i);
  // Results go into a copy, so the sums always read the original normals.
  std::vector<engine::Vec3> normals = mesh.normals;
  for (const auto& [position, indices] : groups) {
    engine::Vec3 sum(0);
    for (size_t i : indices) sum += mesh.normals[i];
    // A group has at least one index, so this never divides by zero. Normals (1,0,0) and (0,1,0)
    // at one corner both become (0.5,0.5,0), which is shorter than unit length; a vertex alone at
    // its position keeps its normal.
    const engine::Vec3 mean = sum / static_cast<float>(indices.size());
    for (size_t i : indices) normals[i] = mean;
  }
  mesh.normals = std::move(normals);
}

}  // namespace ComponentExtension
