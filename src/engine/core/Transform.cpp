/*
 * Keeps a tree of placements whose world matrices are worked out on demand. Setters store local
 * values and mark the subtree, which costs no matrix work; readers such as Position and
 * TransformPoint go through LocalToWorld, which pulls fresh parent values first. World setters
 * convert into the parent's space and then use the local path. Anything that changes a local value
 * or a parent link must end in MarkDirty, or cached matrices below go stale.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"

namespace engine {

void Transform::MarkDirty() {
  Moved();
  for (Transform* c : children_) c->MarkSubtree();
}

void Transform::Moved() {
  ++version_;
  // The flags are set after this call, so a read made inside the callback cannot leave them
  // cleared.
  if (moveListener_ && movedMark_ < 0) moveListener_->TransformMoved(*this);
  dirty_ = true;
  unseen_ = true;
}

void Transform::MarkSubtree() {
  // Moved since anyone last looked: this one and everything below are dirty, their versions
  // already differ from anything handed out, and their listeners have heard.
  if (unseen_) return;
  Moved();
  for (Transform* c : children_) c->MarkSubtree();
}

void Transform::Seen() const {
  // An unseen ancestor would stop a later walk above this one.
  for (const Transform* t = this; t && t->unseen_; t = t->parent_) t->unseen_ = false;
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
  // Kept at unit length, so repeated products do not drift and bring scale into the matrix.
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  MarkDirty();
}

const Mat4& Transform::LocalToWorld() const {
  if (dirty_) {
    // Translate * rotate * scale, written out: the same values without two full products.
    Mat4 local = glm::mat4_cast(localRotation_);
    // Scaling the columns equals rotation * scale: a scale of (2, 1, 1) doubles only the local x
    // axis.
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = Vec4(localPosition_, 1);
    if (parent_) {
      world_ = parent_->LocalToWorld() * local;
      // Kept apart from the matrix, whose columns also carry scale.
      worldRotation_ = glm::normalize(parent_->Rotation() * localRotation_);
    } else {
      world_ = local;
      worldRotation_ = localRotation_;
    }
    dirty_ = false;
    if (unseen_) Seen();
  }
  return world_;
}

const Mat4& Transform::WorldToLocal() const {
  // Version() also marks this transform as seen, so the next move is sure to bump the version and
  // outdate the inverse.
  if (inverseVersion_ != Version()) {
    inverse_ = glm::inverse(LocalToWorld());
    inverseVersion_ = version_;
  }
  return inverse_;
}

Vec3 Transform::Position() const {
  return Vec3(LocalToWorld()[3]);
}

void Transform::SetPosition(const Vec3& p) {
  if (parent_) {
    SetLocalPosition(Vec3(parent_->WorldToLocal() * Vec4(p, 1)));
  } else {
    SetLocalPosition(p);
  }
}

Quat Transform::Rotation() const {
  LocalToWorld();
  return worldRotation_;
}

void Transform::SetRotation(const Quat& q) {
  if (parent_) {
    // World rotation is parent * local, so the parent's inverse must stand on the left.
    SetLocalRotation(glm::inverse(parent_->Rotation()) * q);
  } else {
    SetLocalRotation(q);
  }
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  // One walk of the subtree for both.
  if (parent_) {
    localPosition_ = Vec3(parent_->WorldToLocal() * Vec4(p, 1));
    localRotation_ = glm::normalize(glm::inverse(parent_->Rotation()) * q);
  } else {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
  }
  MarkDirty();
}

Vec3 Transform::LossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
  return s;
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
  return Vec3(LocalToWorld() * Vec4(p, 1));
}
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  return Vec3(WorldToLocal() * Vec4(p, 1));
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
  SetRotation(LookRotation(target - Position(), up));
}

// Only unlinks: the caller must mark the transform dirty.
void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && (parent == this || parent->IsChildOf(*this))) return;  // would make a cycle
  // World values and activity are read before relinking, while they still describe the old parent.
  const Vec3 worldPos = Position();
  const Quat worldRot = Rotation();
  const Vec3 worldScale = LossyScale();
  const bool wasActive = owner_->ActiveInHierarchy();
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  MarkDirty();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vec3 ps = parent_ ? parent_->LossyScale() : Vec3(1);
    // World scale 2 under a parent scale of 4 gives 0.5; a parent axis of 0 gives 0 instead of a
    // division by zero.
    SetLocalScale(Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                       ps.z != 0 ? worldScale.z / ps.z : 0));
  }
  owner_->OnParentChanged(wasActive);
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

int Transform::SiblingIndex() const {
  if (!parent_) return owner_->RootIndex();
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) {
    owner_->SetRootIndex(index);
    return;
  }
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  // Clamped after the erase, so the upper bound is the end: with three children, index 7 becomes
  // 2.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  SetSiblingIndex(1 << 30);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

// Looks at direct children only; the first match in sibling order wins.
Transform* Transform::Find(const std::string& childName) const {
  for (Transform* c : children_)
    if (c->Object().Name() == childName) return c;
  return nullptr;
}

}  // namespace engine
