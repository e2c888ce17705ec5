/*
 * Keeps a scene node's component list, its effective active state and its place among the world's
 * roots. A change of the node's own flag or of its parent ends in RefreshActiveInHierarchy, which
 * recomputes the cached state from the parent's and carries any change down the subtree, telling
 * the world about each node that flipped.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name)
    : Object(std::move(name)), world_(&world), transform_(*this) {
  Join(world.objectTable_);
}

SceneObject::~SceneObject() = default;

int SceneObject::SceneId() const {
  // Only the root's sceneId_ counts; the value stored in a child may be stale from a time when it
  // was a root itself.
  const SceneObject* root = this;
  while (root->transform_.Parent()) root = &root->transform_.Parent()->Object();
  return root->sceneId_;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  Component* raw = component.get();
  components_.push_back(std::move(component));
  // The cache keeps misses too, so without this a kind asked for before it was attached would
  // still read as absent.
  ForgetLookups();
  world_->RegisterComponent(raw);
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void SceneObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform_.Parent();
  const bool now = activeSelf_ && (!parent || parent->Object().activeInHierarchy_);
  // An unchanged result means nothing below is affected, so the walk stops. A node switched off by
  // its own flag stays off when its parent turns on, and its subtree is not visited.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Parent first on the way up, children first on the way down.
  if (now) world_->OnActivationChanged(*this, true);
  // Callbacks may add, remove or reorder children meanwhile. Refreshing is idempotent, so stay on
  // an index whose child was moved away rather than skip the sibling that slid into it.
  auto& children = transform_.children_;
  for (size_t i = 0; i < children.size();) {
    Transform* child = children[i];
    child->Object().RefreshActiveInHierarchy();
    if (i < children.size() && children[i] == child) ++i;
  }
  if (!now) world_->OnActivationChanged(*this, false);
}

void SceneObject::OnParentChanged(bool wasActiveInHierarchy) {
  auto& roots = world_->roots_;
  auto it = std::find(roots.begin(), roots.end(), &transform_);
  if (transform_.Parent()) {
    if (it != roots.end()) roots.erase(it);
  } else if (it == roots.end()) {
    roots.push_back(&transform_);
    sceneId_ = world_->ActiveSceneId();
  }
  (void)wasActiveInHierarchy;
  RefreshActiveInHierarchy();
}

int SceneObject::RootIndex() const {
  const auto& roots = world_->roots_;
  // Gives the number of roots when this transform is not one of them.
  return static_cast<int>(std::find(roots.begin(), roots.end(), &transform_) - roots.begin());
}

void SceneObject::SetRootIndex(int index) {
  auto& roots = world_->roots_;
  auto it = std::find(roots.begin(), roots.end(), &transform_);
  if (it == roots.end()) return;
  roots.erase(it);
  // Clamped after the erase, so the index counts positions among the other roots: with three
  // roots, index 5 becomes 2, which is the end.
  index = std::clamp(index, 0, static_cast<int>(roots.size()));
  roots.insert(roots.begin() + index, &transform_);
}

}  // namespace engine
