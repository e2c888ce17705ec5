#include "course/StageMaterialManager.h"

#include <climits>

#include "course/StageCommonMaterial.h"
#include "course/StageMaterial.h"

void StageMaterialManager::Awake() {
  SingletonComponent<StageMaterialManager>::Awake();
  m_StageMaterialPool =
      std::make_unique<SceneObjectPool<StageMaterial>>(m_StageMaterialTemplate, INT_MAX, 0);
  m_StageCommonMaterialPool =
      std::make_unique<SceneObjectPool<StageCommonMaterial>>(m_StageCommonMaterial, INT_MAX, 0);
}

void StageMaterialManager::OnDestroy() {
  // The pooled objects are the scene's; they go with it.
  m_StageMaterialPool.reset();
  m_StageCommonMaterialPool.reset();
}

bool StageMaterialManager::TryGetMaterial(StageMaterial*& material) {
  material = nullptr;
  if (!UsagePermission || !m_StageMaterialPool) return false;
  material = m_StageMaterialPool->GetInstance();
  if (!material) return false;
  material->GetTransform().SetParent(&GetTransform(), true);
  material->OnActivation();
  return true;
}

bool StageMaterialManager::TryGetCommonMaterial(StageCommonMaterial*& material) {
  material = nullptr;
  if (!UsagePermission || !m_StageCommonMaterialPool) return false;
  material = m_StageCommonMaterialPool->GetInstance();
  if (!material) return false;
  material->GetTransform().SetParent(&GetTransform(), true);
  material->OnActivation();
  return true;
}

void StageMaterialManager::Release(StageMaterial& material) {
  if (m_StageMaterialPool) m_StageMaterialPool->Release(&material);
  material.OnDeactivation();
}

void StageMaterialManager::CommonRelease(StageCommonMaterial& material) {
  if (m_StageCommonMaterialPool) m_StageCommonMaterialPool->Release(&material);
  material.OnDeactivation();
}
