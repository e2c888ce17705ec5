/*
 * Builds a Bullet capsule from radius, height and axis, and reports each change of them through
 * ShapeChanged.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/physics/PhysicsBackend.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis axis) {
  direction_ = axis;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vec3& scale) const {
  const int axis = static_cast<int>(direction_);
  const float along = scale[axis];
  // The larger cross scale wins, as a capsule's section must stay round.
  const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  const float radius = std::max(std::abs(radius_) * across, 1e-3f);
  const float height = std::max(std::abs(height_) * along, 2 * radius);
  // Bullet's height leaves out the caps. Radius 0.5 and height 2 along Y at scale (1, 3, 2) give
  // radius 1, height 6 and cylinder 4.
  const float cylinder = height - 2 * radius;
  switch (direction_) {
    case Axis::X:
      return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    case Axis::Z:
      return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    case Axis::Y:
    default:
      return std::make_unique<btCapsuleShape>(radius, cylinder);
  }
}

}  // namespace engine
