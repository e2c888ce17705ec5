#pragma once
// A row of box pieces across a section that closes it off, leaving an opening at every bridge
// point. Each piece's template box spans one unit from its origin along +x and +z, so a piece's
// position is its left/front corner and its scale its extent.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

class StageSectionColliderGenerator : public engine::Behaviour {
 public:
  // Authored.
  std::string m_ColliderTemplate;
  float m_BridgeWidth = 0;
  float m_ColliderHeight = 1;
  float m_ColliderLength = 1;
  // Depth of the slanted pieces that flank each opening on the side the racers come from, so a
  // top pressed on a corner glances into the opening (0: square corners).
  float m_FunnelSize = 0;
  engine::Transform* m_EndPoint = nullptr;
  // Left to right (increasing x).
  std::vector<engine::Transform*> m_BridgeInstancePointList;

  // The pieces made by the last Create, left to right, and the slanted ones beside the openings.
  std::vector<engine::SceneObject*> m_ColliderList;
  std::vector<engine::SceneObject*> m_FunnelList;

  float ColliderHeight() const { return m_ColliderHeight; }
  float ColliderLength() const { return m_ColliderLength; }

  // Replaces the pieces of an earlier Create.
  void Create();

  void Awake() override;

 private:
  void BuildPointList();
  // A slanted piece in front of the corner at `edgeX` of an opening, on the side `side` (+1: the
  // closed part lies toward +x), at most `room` wide.
  void AddFunnel(float edgeX, float side, float room);

  // The bridge points in order, then the end point.
  std::vector<engine::Transform*> m_PointList;
  bool m_PointListBuilt = false;
};
