/*
 * Fits out one bridge in two steps. Init keeps the settings, paints the meshes and exempts the
 * owner's colliders from the gates; Create then reads those stored settings to place a row of
 * obstacles and derive the bridge's own length. SetLength can stretch the bridge again later
 * without altering that stored length, and the lead query walks the list Create filled.
 */
#include "course/StageBridge.h"

#include "course/IBridgeObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "settings/BridgePasserData.h"
#include "tops/SpinningTopBase.h"

void StageBridge::Init(const StageSettings::BridgeData& bridgeData, ::StageSection* stageSection,
                       const SpinningTopMap* spinningTops) {
  m_bridgeData = bridgeData;
  m_StageSection = stageSection;

  if (m_BridgePasserData) {
    const engine::ColorF color =
        m_BridgePasserData->GetBridgePasserBaseColor(bridgeData.BridgePasser()).ToColorF();
    for (engine::MeshRenderer* renderer : m_ColorChangeTargetList)
      if (renderer) renderer->GetMaterial().SetColor(color);
  }

  // Only the owner's top drives through the gates; the other racer keeps
  // bumping into them.
  if (!spinningTops) return;
  auto top = spinningTops->find(bridgeData.BridgePasser());
  // A racer missing from the map, or mapped to null, leaves both gates colliding as before.
  if (top == spinningTops->end() || !top->second) return;
  for (engine::Collider* collider : top->second->ColliderList()) {
    if (!collider) continue;
    if (m_StartGate) engine::Physics::IgnoreCollision(*collider, *m_StartGate, true);
    if (m_EndGate) engine::Physics::IgnoreCollision(*collider, *m_EndGate, true);
  }
}

void StageBridge::Create() {
  std::string templatePath;
  const std::vector<int>* steps = nullptr;
  switch (m_bridgeData.Type()) {
    case StageSettings::BridgeData::BridgeType::Wall:
      templatePath = m_bridgeData.WallTemplate();
      steps = &m_bridgeData.WallStepList();
      break;
    case StageSettings::BridgeData::BridgeType::Enemy:
      templatePath = m_bridgeData.EnemyTemplate();
      steps = &m_bridgeData.EnemyLevelList();
      break;
  }
  // Any other type stops here, before the old obstacles are removed, so the list and the length
  // stay as they were.
  if (!steps) return;
  const float spacing = m_bridgeData.InstanceInterval();

  for (IBridgeObject* object : m_ObjectList) GetWorld().Destroy(&object->SceneObject());
  m_ObjectList.clear();

  float d = m_MaterialInstanceStartPointOffset;
  for (int step : *steps) {
    engine::SceneObject* instance =
        engine::Templates::Instantiate(templatePath, m_MaterialInstanceStartPoint);
    if (instance) {
      instance->GetTransform().Translate({0, 0, d});
      if (auto* object = instance->GetComponent<IBridgeObject>()) {
        object->Init(m_bridgeData.BridgePasser(), step, m_StageSection);
        m_ObjectList.push_back(object);
      }
    }
    // The slot is used up even if no obstacle came out of the template, which leaves a gap. With
    // start offset 2, spacing 3, two steps and end offset 1, obstacles stand at 2 and 5, d ends at
    // 8 and the length is 9.
    d += spacing;
  }
  const float length = d + m_MaterialInstanceEndPointOffset;
  SetLength(length);
  m_Length = length;
}

void StageBridge::SetLength(float length) {
  for (engine::Transform* target : m_LengthTargetList) {
    if (!target) continue;
    engine::Vec3 s = target->LocalScale();
    s.z = length;
    target->SetLocalScale(s);
  }
  if (!m_EndGate) return;
  engine::Transform& gate = m_EndGate->GetTransform();
  const engine::Vec3 p = gate.Position();
  // Half the gate's z scale is taken off so that a centred, unit-deep gate ends flush with the
  // bridge: start z 10, length 9 and scale 2 put it at 18.
  gate.SetPosition({p.x, p.y, GetTransform().Position().z + length - 0.5f * gate.LocalScale().z});
}

std::optional<int> StageBridge::GetCurrentLeadObjectDestructibleStep() const {
  for (const IBridgeObject* object : m_ObjectList)
    if (!object->IsDestroyed()) return object->DestructibleStep();
  return std::nullopt;
}
