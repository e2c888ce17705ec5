/*
 * Takes a pooled material through its life: activation restores its scale and collider, Init gives
 * it a racer's look, and a trigger contact offers it to whoever touches it. An accepted pick-up
 * goes back through the generator, whose removal leads to OnDeactivation.
 */
#include "course/StageMaterial.h"

#include "acquirers/IStageMaterialAcquirer.h"
#include "course/CourseFeedback.h"
#include "course/StageMaterialGenerator.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "util/ComponentExtension.h"

void StageMaterial::Init(GameDefine::BridgePasser bridgePasser, StageMaterialGenerator* generator) {
  m_BridgePasser = bridgePasser;
  m_StageMaterialGenerator = generator;
  for (size_t i = 0; i < m_BridgePasserAnotherModelList.size(); ++i) {
    engine::SceneObject* model = m_BridgePasserAnotherModelList[i];
    if (model) model->SetActive(static_cast<int>(i) == static_cast<int>(bridgePasser));
  }
}

void StageMaterial::OnActivation() {
  if (ComponentExtension::IsSceneObjectActive(*this)) return;
  // Only scale and collider come back here; the position stays far below until the caller places
  // the material, as the generator does straight after the hand-out.
  GetTransform().SetLocalScale(m_DefaultScale);
  if (m_Collider) m_Collider->SetEnabled(true);
  ComponentExtension::SetSceneObjectActive(*this, true);
}

void StageMaterial::OnDeactivation() {
  // Must be read before the zeroing below. A second call without an activation between would save
  // the zero scale and the material would come back invisible.
  m_DefaultScale = GetTransform().LocalScale();
  GetTransform().SetLocalScale(engine::Vec3(0));
  GetTransform().SetLocalPosition({0, -1000, 0});
  if (m_Collider) m_Collider->SetEnabled(false);
  ComponentExtension::SetSceneObjectActive(*this, false);
}

void StageMaterial::OnTriggerStay(engine::Collider& other) {
  // Two acquirers inside in the same step: the second finds it already put
  // away.
  if (!Owner().ActiveInHierarchy()) return;
  auto* acquirer = other.Owner().GetComponent<IStageMaterialAcquirer>();
  if (!acquirer || !acquirer->IsStageMaterialAvailable(*this)) return;
  acquirer->OnStageMaterialAcquisition(*this);
  // Read before Remove, which moves the material to y -1000; the feedback belongs where it was
  // taken.
  const engine::Vec3 pos = GetTransform().Position();
  CourseFeedback::MaterialTaken(pos, m_BridgePasser);
  if (m_StageMaterialGenerator) m_StageMaterialGenerator->Remove(*this);
}
