/*
 * Turns an object each frame about a world-space axis, carrying it around the pivot when one is
 * set. The rest pose is stored in local space and restored on reset.
 */
#include "motion/ObjectRot.h"

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

void ObjectRot::StartRandomRot() {
  isRot_ = true;
  const float x = engine::Random::Range(-1.0f, 1.0f);
  const float y = engine::Random::Range(-1.0f, 1.0f);
  const float z = engine::Random::Range(-1.0f, 1.0f);
  m_Direction = {x, y, z};
}

// Position is restored too, since turning about a separate pivot moves the object.
void ObjectRot::ResetRot() {
  isRot_ = false;
  GetTransform().SetLocalPosition(m_DefaultPos);
  GetTransform().SetLocalEulerAngles(m_DefaultRot);
}

void ObjectRot::SetCurrentRotDefault() {
  m_DefaultPos = GetTransform().LocalPosition();
  m_DefaultRot = GetTransform().LocalEulerAngles();
}

void ObjectRot::Update() {
  if (!isRot_) return;
  // A zero axis has no direction to turn about.
  const float len = glm::length(m_Direction);
  if (!(len > 1e-6f)) return;
  engine::Transform& t = GetTransform();
  const engine::Vec3 pivot = m_Center ? m_Center->GetTransform().Position() : t.Position();
  const engine::Quat q =
      engine::AngleAxis(m_RotSpeed * GetWorld().GetTime().DeltaTime(), m_Direction / len);
  // Rotating the offset from the pivot keeps the distance to it; without a pivot object the offset
  // is zero and the position stays put.
  t.SetPositionAndRotation(pivot + q * (t.Position() - pivot), q * t.Rotation());
}
