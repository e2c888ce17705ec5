/*
 * A capsule-shaped collision volume, set by radius, full height and axis in the object's local
 * space.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  // The values index the scale vector in CreateShape, so they must stay 0 to 2.
  enum class Axis { X = 0, Y = 1, Z = 2 };

  float Radius() const { return radius_; }
  void SetRadius(float radius);
  // Full height, caps included; never less than the diameter.
  float Height() const { return height_; }
  void SetHeight(float height);
  Axis Direction() const { return direction_; }
  void SetDirection(Axis axis);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Axis direction_ = Axis::Y;
};

}  // namespace engine
