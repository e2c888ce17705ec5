#include "course/StageSectionColliderGenerator.h"

#include <algorithm>

#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

void StageSectionColliderGenerator::Awake() {
  BuildPointList();
}

void StageSectionColliderGenerator::BuildPointList() {
  if (m_PointListBuilt) return;
  m_PointListBuilt = true;
  m_PointList.clear();
  for (engine::Transform* point : m_BridgeInstancePointList) m_PointList.push_back(point);
  m_PointList.push_back(m_EndPoint);
}

void StageSectionColliderGenerator::Create() {
  // A strip created while its object is still being built has not woken yet.
  BuildPointList();
  for (engine::SceneObject* piece : m_ColliderList) GetWorld().Destroy(piece);
  m_ColliderList.clear();

  const engine::Vec3 p = GetTransform().Position();
  float left = p.x;
  float h = m_BridgeWidth * 0.5f;
  for (size_t j = 0; j < m_PointList.size(); ++j) {
    engine::Transform* point = m_PointList[j];
    if (!point) continue;
    const float c = point->Position().x;
    if (j + 1 == m_PointList.size()) h = 0;
    engine::SceneObject* piece =
        engine::Templates::Instantiate(m_ColliderTemplate, &GetTransform());
    if (!piece) return;
    piece->GetTransform().SetPosition({left, p.y, p.z});
    // Openings that overlap leave a piece of no width rather than an inside-out box.
    const float width = std::max(0.0f, c - h - left);
    piece->GetTransform().SetLocalScale({width, m_ColliderHeight, m_ColliderLength});
    m_ColliderList.push_back(piece);
    left = c + h;
  }
}
