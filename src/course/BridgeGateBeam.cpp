/*
 * Eases one scale value towards thin or full size each frame, depending on whether the player's
 * top is inside a box around the gate, and writes it to the beam's height and the panel's alpha.
 * The stage is looked up among the parents when needed and then kept; without a stage or a player
 * the target is full size.
 */
#include "course/BridgeGateBeam.h"

#include <algorithm>
#include <cmath>

#include "course/Stage.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "tops/SpinningTopPlayer.h"

bool BridgeGateBeam::IsUnder(const engine::Vec3& gate, const engine::Vec3& top) const {
  const float dz = top.z - gate.z;
  return std::fabs(top.x - gate.x) <= m_HalfWidth && dz >= m_ReachBefore && dz <= m_ReachPast;
}

void BridgeGateBeam::Start() {
  // The panel's own material copy now, with the stage, rather than mid-race at the first fade.
  if (m_Panel) m_PanelAlpha = m_Panel->GetMaterial().Color().a;
}

void BridgeGateBeam::Update() {
  if (!m_Beam) return;
  const Stage* stage = m_Stage.Get();
  if (!stage) {
    m_Stage.Reset(Owner().GetComponentInParent<Stage>());
    stage = m_Stage.Get();
  }
  const auto* player = stage ? stage->Player() : nullptr;
  const bool under =
      player && IsUnder(GetTransform().Position(), player->GetTransform().Position());
  const float target = under ? m_ThinScale : 1.0f;
  if (m_Scale == target) return;
  // Exponential easing, so the pace does not depend on the frame rate: at speed 10 and a 0.02 s
  // frame k is about 0.18, which takes the scale from 1 to about 0.855 on its way to 0.2.
  const float k = 1.0f - std::exp(-std::max(0.0f, m_Speed) * GetWorld().GetTime().DeltaTime());
  m_Scale += (target - m_Scale) * k;
  // Easing alone only creeps closer; the snap lets the equality test above end the work.
  if (std::fabs(target - m_Scale) < 0.01f) m_Scale = target;
  const engine::Vec3 s = m_Beam->LocalScale();
  m_Beam->SetLocalScale({s.x, m_Scale, s.z});
  if (m_Panel) {
    // The renderer's own copy: the other gates keep the shared look.
    engine::Material& material = m_Panel->GetMaterial();
    engine::ColorF c = material.Color();
    if (m_PanelAlpha < 0) m_PanelAlpha = c.a;
    c.a = m_PanelAlpha * m_Scale;
    material.SetColor(c);
  }
}
