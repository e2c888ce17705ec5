#include "course/StageSectionColliderGenerator.h"

#include <algorithm>
#include <cmath>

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
  for (engine::SceneObject* piece : m_FunnelList) GetWorld().Destroy(piece);
  m_FunnelList.clear();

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
    if (m_FunnelSize > 0 && width > 0) {
      // The corners of this closed stretch that face an opening.
      if (j > 0) AddFunnel(left, 1.0f, width);
      if (h > 0) AddFunnel(c - h, -1.0f, width);
    }
    left = c + h;
  }
}

void StageSectionColliderGenerator::AddFunnel(float edgeX, float side, float room) {
  const float w = std::min(m_FunnelSize, room * 0.5f);
  if (!(w > 0)) return;
  engine::SceneObject* piece = engine::Templates::Instantiate(m_ColliderTemplate, &GetTransform());
  if (!piece) return;
  // The slanted face runs from the corner (edgeX, z) back and outward to (edgeX + side w, z - w);
  // the piece lies behind that face, away from the racers.
  const float root2 = std::sqrt(2.0f);
  const float length = w * root2;
  const float thickness = std::min(w, m_ColliderLength);
  const engine::Vec3 p = GetTransform().Position();
  const engine::Vec2 mid{edgeX + side * w * 0.5f, p.z - w * 0.5f};
  const engine::Vec2 along{1.0f / root2, -side / root2};  // the piece's own x
  const engine::Vec2 origin = mid - along * (length * 0.5f);
  piece->GetTransform().SetPosition({origin.x, p.y, origin.y});
  piece->GetTransform().SetRotation(engine::QuatFromEuler({0.0f, side * 45.0f, 0.0f}));
  piece->GetTransform().SetLocalScale({length, m_ColliderHeight, thickness});
  m_FunnelList.push_back(piece);
}
