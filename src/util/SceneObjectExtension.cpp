/*
 * Implements scene hierarchy queries and edits on two private helpers. Walk visits a subtree depth
 * first and hands each object to a callback, whose true result ends the search; collectors return
 * false to see everything. FollowPath instead steps down named children along a slash-separated
 * path. FindDeep combines them, walking to candidates for the first segment and following the rest
 * from each.
 */
#include "util/SceneObjectExtension.h"

namespace {

using engine::SceneObject;
using engine::Transform;

bool Shown(const SceneObject& o, bool includeInactive) {
  return includeInactive || o.ActiveInHierarchy();
}

// Depth first, the object itself first; stops when `visit` returns true.
template <typename Visit>
bool Walk(SceneObject& o, bool includeInactive, Visit& visit) {
  // Returning here skips the children too, so a hidden object prunes its whole branch. False tells
  // the caller to carry on with the next sibling.
  if (!Shown(o, includeInactive)) return false;
  if (visit(o)) return true;
  for (Transform* child : o.GetTransform().Children())
    if (Walk(child->Object(), includeInactive, visit)) return true;
  return false;
}

// Follows "a/b/c" as child names from `from`.
Transform* FollowPath(Transform* from, std::string_view path) {
  // An empty path yields the starting transform itself, and a trailing slash is harmless: "a/"
  // resolves like "a". A failed Find makes from null, which ends the loop.
  while (from && !path.empty()) {
    const size_t slash = path.find('/');
    const std::string segment(path.substr(0, slash));
    from = from->Find(segment);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return from;
}

}  // namespace

namespace SceneObjectExtension {

bool IsActive(const SceneObject& self) {
  return self.ActiveSelf();
}

// Built from the object upward by prepending each parent, giving "A/B/C" with no leading slash.
std::string FullName(const SceneObject& self) {
  std::string name = self.Name();
  for (const Transform* t = self.GetTransform().Parent(); t; t = t->Parent())
    name = t->Object().Name() + "/" + name;
  return name;
}

// Removes one suffix per call: "Box(Clone)(Clone)" becomes "Box(Clone)". The match is exact and
// only at the end of the name.
void TrimCloneSuffix(SceneObject& self) {
  const std::string& name = self.Name();
  if (name.size() >= CLONE_SUFFIX.size() &&
      std::string_view(name).substr(name.size() - CLONE_SUFFIX.size()) == CLONE_SUFFIX)
    self.SetName(name.substr(0, name.size() - CLONE_SUFFIX.size()));
}

// Parents come before their own descendants in the result.
std::vector<SceneObject*> GetChildren(SceneObject& self, bool includeInactive) {
  std::vector<SceneObject*> out;
  auto collect = [&](SceneObject& o) {
    if (&o != &self) out.push_back(&o);
    return false;
  };
  // The object itself may be inactive and still be asked about its children.
  for (Transform* child : self.GetTransform().Children())
    Walk(child->Object(), includeInactive, collect);
  return out;
}

std::vector<SceneObject*> GetChildrenWithoutGrandchildren(SceneObject& self) {
  std::vector<SceneObject*> out;
  for (Transform* child : self.GetTransform().Children()) out.push_back(&child->Object());
  return out;
}

void RemoveChildren(SceneObject& self) {
  // The list is complete before the first detach, since SetParent changes the child lists that the
  // walk reads. Inactive descendants are not in it, so an inactive direct child stays attached.
  for (SceneObject* child : GetChildren(self, false)) {
    child->GetTransform().SetParent(nullptr);
    self.GetWorld().Destroy(child);
  }
}

Transform* Find(SceneObject& self, std::string_view name) {
  // Without this check an empty name would return the object's own transform, because FollowPath
  // gives back its start for an empty path.
  if (name.empty()) return nullptr;
  return FollowPath(&self.GetTransform(), name);
}

SceneObject* FindSceneObject(SceneObject& self, std::string_view name) {
  Transform* t = Find(self, name);
  return t ? &t->Object() : nullptr;
}

SceneObject* FindSceneObjectDeep(SceneObject& self, std::string_view name, bool includeInactive) {
  SceneObject* found = nullptr;
  auto match = [&](SceneObject& o) {
    // The name is compared whole, so a slash in it is an ordinary character here, unlike in Find.
    if (o.Name() != name) return false;
    found = &o;
    return true;
  };
  Walk(self, includeInactive, match);
  return found;
}

bool HasChild(const SceneObject& self) {
  return self.GetTransform().ChildCount() > 0;
}

SceneObject* GetChild(const SceneObject& self, int index) {
  const Transform& t = self.GetTransform();
  if (index < 0 || index >= t.ChildCount()) return nullptr;
  return &t.GetChild(index)->Object();
}

void SetParent(SceneObject& self, SceneObject& parent) {
  self.GetTransform().SetParent(&parent.GetTransform(), true);
}
void SetParent(SceneObject& self, engine::Component& parent) {
  SetParent(self, parent.Owner());
}

bool HasParent(const SceneObject& self) {
  return self.GetTransform().Parent() != nullptr;
}

SceneObject* GetParent(const SceneObject& self) {
  Transform* p = self.GetTransform().Parent();
  return p ? &p->Object() : nullptr;
}

SceneObject& GetRoot(SceneObject& self) {
  return self.GetTransform().Root()->Object();
}

void SetLayer(SceneObject& self, int layer) {
  self.SetLayer(layer);
}
int GetLayer(const SceneObject& self) {
  return self.Layer();
}
bool CompLayer(const SceneObject& self, int layer) {
  return self.Layer() == layer;
}

void SetLayerRecursively(SceneObject& self, int layer) {
  auto set = [layer](SceneObject& o) {
    o.SetLayer(layer);
    return false;
  };
  // Passes true so that inactive objects get the layer as well and do not carry an old one when
  // activated later.
  Walk(self, true, set);
}

}  // namespace SceneObjectExtension

namespace SceneObjectExtensions {

void SetActiveIfNot(SceneObject& self, bool flag) {
  if (self.ActiveSelf() != flag) self.SetActive(flag);
}

// Without a slash, rest is empty and the first object with that name is itself the result. The
// includeInactive flag limits only the walk to the first segment; FollowPath does not receive it.
SceneObject* FindDeep(SceneObject& self, std::string_view name, bool includeInactive) {
  if (name.empty()) return nullptr;
  const size_t slash = name.find('/');
  const std::string_view first = name.substr(0, slash);
  const std::string_view rest =
      slash == std::string_view::npos ? std::string_view{} : name.substr(slash + 1);
  SceneObject* found = nullptr;
  auto tryFrom = [&](SceneObject& o) {
    if (o.Name() != first) return false;
    Transform* end = FollowPath(&o.GetTransform(), rest);
    if (!end) return false;  // a segment is missing: go on with the next one so named
    found = &end->Object();
    return true;
  };
  Walk(self, includeInactive, tryFrom);
  return found;
}

// Unlike GetChildren, the walk starts at the object itself, so it can appear in its own result.
// Names are matched whole, without path handling.
std::vector<SceneObject*> FindDeepList(SceneObject& self, std::string_view name,
                                       bool includeInactive) {
  std::vector<SceneObject*> out;
  auto collect = [&](SceneObject& o) {
    if (o.Name() == name) out.push_back(&o);
    return false;
  };
  Walk(self, includeInactive, collect);
  return out;
}

std::vector<SceneObject*> GetChildrens(SceneObject& self, bool includeInactive) {
  return SceneObjectExtension::GetChildren(self, includeInactive);
}

}  // namespace SceneObjectExtensions
