/*
 * Handles the body that the racers share: drives it under a speed cap, throws it away, puts it
 * back at rest and turns its visible part. BlowOff sets the blowing-away flag; Update clears it
 * once the body sleeps, and PutBack clears it at once. Init and Update do their shared part first
 * and then call the subclass hook.
 */
#include "tops/SpinningTopBase.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "tops/SpinningTopParamBase.h"

namespace SpinningTop {

using engine::Vec3;

engine::Transform* SpinningTopBase::BlowOffTarget() const {
  engine::SceneObject* target = m_BlowOffTarget.Get();
  return target ? &target->GetTransform() : nullptr;
}

void SpinningTopBase::Init(IStageRoute* stage) {
  m_Stage = stage;
  _Init();
}

void SpinningTopBase::PutBack(const Vec3& position) {
  GetTransform().SetPosition(position);
  if (m_Rigid) {
    m_Rigid->SetVelocity(Vec3(0));
    m_Rigid->SetAngularVelocity(Vec3(0));
    m_Rigid->WakeUp();
  }
  m_IsBlowingAway = false;
  OnPutBack();
}

void SpinningTopBase::Update() {
  // A body outside the simulation counts as at rest.
  if (m_IsBlowingAway && (!m_Rigid || m_Rigid->IsSleeping())) m_IsBlowingAway = false;
  if (IsRotateActive && m_RotRoot && m_Param) {
    const float degrees = m_Param->RotSpeed() * GetWorld().GetTime().DeltaTime();
    m_RotRoot->Rotate(Vec3(0, degrees, 0));
  }
  _Update();
}

void SpinningTopBase::FixedUpdate() {
  _FixedUpdate();
}

void SpinningTopBase::SetMove(const Vec3& move, float maxMoveSpeed) {
  if (!m_Rigid) return;
  const Vec3 v = m_Rigid->Velocity();
  // The impulse is the gap between the wanted and the present velocity. A body of mass 1 closes it
  // in one call, one of mass 2 closes half of it.
  m_Rigid->AddForce(move - v, engine::ForceMode::Impulse);
  Vec3 capped = m_Rigid->Velocity();
  // A negative cap would flip the direction; it means "stand still".
  const float cap = std::max(maxMoveSpeed, 0.0f);
  const float length = glm::length(capped);
  // All three axes are scaled, so falling counts toward the cap: with a cap of 5, (6, -8, 0) has
  // length 10 and becomes (3, -4, 0).
  if (length > cap) capped = capped * (cap / length);
  m_Rigid->SetVelocity(capped);
}

void SpinningTopBase::BlowOff(engine::Transform& target, float power, Vec3& centralPoint,
                              std::optional<Vec3> overrideDirection) {
  m_BlowOffTarget.Reset(&target.Object());
  const Vec3 own = GetTransform().Position();
  const Vec3 other = target.Position();
  centralPoint = (other + own) * 0.5f;
  Vec3 d = own - other;
  const float length = glm::length(d);
  // Two objects at the same point have no away direction; zero avoids the division, and then only
  // an override gives the throw a direction.
  d = length > 0 ? d / length : Vec3(0);
  if (overrideDirection) {
    // The result is not normalised again, so an override also sets the strength: y = 2 with a
    // power of 5 throws upward at 10.
    for (int axis = 0; axis < 3; ++axis)
      if ((*overrideDirection)[axis] != 0) d[axis] = (*overrideDirection)[axis];
  }
  if (m_Rigid) {
    m_Rigid->SetVelocity(Vec3(0));
    m_Rigid->AddForce(d * power, engine::ForceMode::VelocityChange);
  }
  m_IsBlowingAway = true;
}

}  // namespace SpinningTop
