#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include "engine/physics/PhysicsBackend.h"

namespace engine {

void BoxCollider::SetSize(const Vec3& size) {
  size_ = size;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vec3& scale) const {
  const Vec3 half = glm::max(glm::abs(size_) * scale * 0.5f, Vec3(1e-3f));
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  // The margin sits inside a box; keep it thin for thin walls and small pieces.
  box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
  return box;
}

}  // namespace engine
