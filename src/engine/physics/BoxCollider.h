#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  // Full edge lengths in the object's local space.
  Vec3 Size() const { return size_; }
  void SetSize(const Vec3& size);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;

 private:
  Vec3 size_{1};
};

}  // namespace engine
