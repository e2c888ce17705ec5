#pragma once
// Placement of a scene object in a parent/child hierarchy.
//
// Local position, rotation and scale are stored; the local-to-world matrix is computed lazily.
// Any local change marks this transform and its subtree dirty; reading a world value recomputes
// along the parent chain only where dirty. The walk stops at a child that moved since anyone
// last read its version, world matrix or move mark: all below it are marked already.
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Object() const { return *owner_; }

  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p);
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q);
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s);
  Vec3 LocalEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetLocalEulerAngles(const Vec3& d) { SetLocalRotation(QuatFromEuler(d)); }

  Vec3 Position() const;
  void SetPosition(const Vec3& p);
  Quat Rotation() const;
  void SetRotation(const Quat& q);
  Vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
  void SetEulerAngles(const Vec3& d) { SetRotation(QuatFromEuler(d)); }
  // World scale ignoring skew.
  Vec3 LossyScale() const;
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
  Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
  Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }

  const Mat4& LocalToWorld() const;
  const Mat4& WorldToLocal() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const { return Rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(Rotation()) * d; }

  void Translate(const Vec3& worldDelta) { SetPosition(Position() + worldDelta); }
  // Rotation by Euler degrees around the local axes.
  void Rotate(const Vec3& degrees) { SetLocalRotation(localRotation_ * QuatFromEuler(degrees)); }
  void LookAt(const Vec3& worldTarget, const Vec3& up = Vec3(0, 1, 0));

  Transform* Parent() const { return parent_; }
  // worldPositionStays keeps the world placement; otherwise the local values are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* Root();
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(index); }
  const std::vector<Transform*>& Children() const { return children_; }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform& ancestor) const;
  Transform* Find(const std::string& childName) const;

  // Bumped by every change to this transform or an ancestor's; lets physics spot code moves.
  uint64_t Version() const {
    if (unseen_) Seen();
    return version_;
  }

  // Hears of the first change to a transform or an ancestor's since it marked it: the physics
  // service follows the few static colliders that move instead of looking at all of them every
  // step.
  class MoveListener {
   public:
    virtual void TransformMoved(Transform& t) = 0;

   protected:
    ~MoveListener() = default;
  };
  // Counted: each of an object's colliders follows it, and it is followed until the last leaves.
  void Follow(MoveListener* listener) {
    Seen();
    moveListener_ = listener;
    ++followers_;
  }
  // True when that was the last follower.
  bool Unfollow() {
    if (followers_ > 0 && --followers_ == 0) moveListener_ = nullptr;
    return followers_ == 0;
  }
  // The listener's own mark: while it is 0 or more (the listener's place for this transform),
  // further changes are not reported again.
  int MovedMark() const { return movedMark_; }
  void SetMovedMark(int mark) {
    if (mark < 0) Seen();
    movedMark_ = mark;
  }

 private:
  friend class SceneObject;
  friend class World;
  void MarkDirty();
  void MarkSubtree();
  void Moved();
  void Seen() const;
  void DetachFromParent();

  SceneObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  mutable Mat4 world_{1};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable bool dirty_ = true;
  // Moved since its version, world matrix or move mark was last read; implies dirty_, and holds
  // for every transform below it too.
  mutable bool unseen_ = false;
  uint64_t version_ = 0;
  // The inverse of world_ as of inverseVersion_: UI children are placed through their parent's
  // inverse many times a frame while the parent stays put.
  mutable Mat4 inverse_{1};
  mutable uint64_t inverseVersion_ = ~uint64_t{0};
  MoveListener* moveListener_ = nullptr;
  int followers_ = 0;
  int movedMark_ = -1;
};

}  // namespace engine
