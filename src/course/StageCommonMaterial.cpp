/*
 * A pooled pickup that is shown, taken and put away repeatedly. Activation and deactivation switch
 * its scale, collider and scene object together, and being enabled or disabled registers it with
 * the world or removes it. A contact runs the other way: the acquirer accepts, receives the
 * material, and the manager takes it back.
 */
#include "course/StageCommonMaterial.h"

#include "acquirers/IStageCommonMaterialAcquirer.h"
#include "course/CourseFeedback.h"
#include "course/StageMaterialManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "tops/SpinningTopBase.h"
#include "util/ComponentExtension.h"

void StageCommonMaterial::OnActivation() {
  if (ComponentExtension::IsSceneObjectActive(*this)) return;
  GetTransform().SetLocalScale(m_DefaultScale);
  if (m_Collider) m_Collider->SetEnabled(true);
  ComponentExtension::SetSceneObjectActive(*this, true);
}

void StageCommonMaterial::OnDeactivation() {
  // Saved before the scale is zeroed, so that OnActivation can restore it.
  m_DefaultScale = GetTransform().LocalScale();
  GetTransform().SetLocalScale(engine::Vec3(0));
  GetTransform().SetLocalPosition({0, -1000, 0});
  if (m_Collider) m_Collider->SetEnabled(false);
  ComponentExtension::SetSceneObjectActive(*this, false);
}

void StageCommonMaterial::OnEnable() {
  GetWorld().Register(this);
}
void StageCommonMaterial::OnDisable() {
  GetWorld().Unregister(this);
}

void StageCommonMaterial::OnTriggerStay(engine::Collider& other) {
  // Ignores further contacts once the material has been put away.
  if (!Owner().ActiveInHierarchy()) return;
  auto* acquirer = other.Owner().GetComponent<IStageCommonMaterialAcquirer>();
  if (!acquirer || !acquirer->IsStageCommonMaterialAvailable(*this)) return;
  acquirer->OnStageCommonMaterialAcquisition(*this);
  const auto* top = other.Owner().GetComponent<SpinningTop::SpinningTopBase>();
  // Feedback needs the pickup position, which OnDeactivation overwrites, so it comes before the
  // release. An acquirer without a top counts as the player.
  CourseFeedback::MaterialTaken(GetTransform().Position(),
                                top ? top->BridgePasser() : GameDefine::BridgePasser::Player);
  if (StageMaterialManager* manager = StageMaterialManager::Instance())
    manager->CommonRelease(*this);
}
