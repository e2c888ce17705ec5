#include "course/SpinningTopRecovery.h"

#include <cmath>

#include "course/Stage.h"
#include "course/StageBridge.h"
#include "course/StageSection.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "feedback/EffectManagment/EffectManager.h"
#include "tops/SpinningTopBase.h"

namespace SpinningTop {

using engine::Vec3;

namespace {
// Put back a little above the floor so the body settles instead of starting inside it.
constexpr float kLift = 0.05f;
// From the start of a section into its floor, where nothing of the course stands.
constexpr float kSectionStartInset = 2;

float FloorLength(const StageSection& section) {
  return section.m_Floor ? section.m_Floor->LocalScale().z : 0.0f;
}
}  // namespace

SpinningTopRecovery::Place SpinningTopRecovery::Where(const Vec3& pos,
                                                      const StageSection*& found) const {
  found = nullptr;
  const ::Stage* stage = m_Top ? dynamic_cast<const ::Stage*>(m_Top->Stage()) : nullptr;
  if (!stage) return Place::Elsewhere;
  for (const StageSection* section : stage->StageSectionList()) {
    if (!section) continue;
    const Vec3 start = section->GetTransform().Position();
    const float floorEnd = start.z + FloorLength(*section);
    // Length() is where the section ends along the course, its bridges included.
    if (pos.z < start.z || pos.z >= section->Length()) continue;
    found = section;
    if (pos.z < floorEnd)
      return std::fabs(pos.y - start.y) <= m_FloorTolerance ? Place::Floor : Place::Elsewhere;
    for (const StageBridge* bridge : section->BridgeList()) {
      if (!bridge || bridge->BridgeData().BridgePasser() != m_Top->BridgePasser()) continue;
      if (std::fabs(pos.x - bridge->GetTransform().Position().x) <= m_BridgeHalfWidth)
        return Place::OwnBridge;
    }
    return Place::Elsewhere;
  }
  // Behind the last section lies the goal's floor, where the race is decided.
  const auto& sections = stage->StageSectionList();
  if (!sections.empty() && sections.back() && pos.z >= sections.back()->Length() &&
      std::fabs(pos.y - sections.back()->GetTransform().Position().y) <= m_FloorTolerance)
    return Place::Floor;
  return Place::Elsewhere;
}

Vec3 SpinningTopRecovery::SafePosition() const {
  if (m_LastFloorPos) return *m_LastFloorPos + Vec3(0, kLift, 0);
  // Never stood on a floor yet: the start of the section it is over, or the first one.
  const ::Stage* stage = m_Top ? dynamic_cast<const ::Stage*>(m_Top->Stage()) : nullptr;
  const StageSection* section = nullptr;
  if (m_Top) Where(m_Top->GetTransform().Position(), section);
  if (!section && stage && !stage->StageSectionList().empty())
    section = stage->StageSectionList().front();
  if (!section) return m_Top ? m_Top->GetTransform().Position() : Vec3(0);
  const Vec3 start = section->GetTransform().Position();
  return {start.x, start.y + kLift, start.z + kSectionStartInset};
}

void SpinningTopRecovery::PutBack() {
  const Vec3 from = m_Top->GetTransform().Position();
  const Vec3 to = SafePosition();
  m_Top->PutBack(to);
  ++m_PutBackCount;
  m_Anchor = to;
  m_AnchorSeconds = 0;
  engine::log::Info("{0} put back on the course from ({1:.1f}, {2:.1f}, {3:.1f})",
                    m_Top->Owner().Name(), from.x, from.y, from.z);
  using Common::EffectManagment::EffectManager;
  if (EffectManager* effects = EffectManager::Instance())
    effects->PlayEffect(EffectParam::EffectType::SpinningTopCollide, to, nullptr, 0);
}

void SpinningTopRecovery::FixedUpdate() {
  if (!m_Top || !m_Top->IsActive()) {
    m_HasAnchor = false;
    return;
  }
  const Vec3 pos = m_Top->GetTransform().Position();
  const StageSection* section = nullptr;
  const Place place = Where(pos, section);
  if (place == Place::Floor && !m_Top->IsBlowingAway()) m_LastFloorPos = pos;

  const float floorY = section ? section->GetTransform().Position().y : 0.0f;
  if (pos.y < floorY - m_FallDepth) {
    PutBack();
    return;
  }

  if (!m_HasAnchor || glm::distance(pos, m_Anchor) > m_StuckDistance) {
    m_Anchor = pos;
    m_AnchorSeconds = 0;
    m_HasAnchor = true;
    return;
  }
  m_AnchorSeconds += GetWorld().GetTime().FixedDeltaTime();
  if (place == Place::Elsewhere && m_AnchorSeconds >= m_StuckSeconds) PutBack();
}

}  // namespace SpinningTop
