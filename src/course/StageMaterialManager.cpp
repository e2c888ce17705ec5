/*
 * Keeps one pool per kind of material and runs each object's activation and deactivation around
 * the pool's own bookkeeping. Awake builds the pools, Prepare fills them ahead of use, and the
 * TryGet methods and the two releases move objects out and back. Hand-outs need both the pool and
 * UsagePermission, whereas preparing and releasing ignore the permission.
 */
#include "course/StageMaterialManager.h"

#include <algorithm>
#include <climits>

#include "course/StageCommonMaterial.h"
#include "course/StageMaterial.h"
#include "util/ComponentExtension.h"

void StageMaterialManager::Awake() {
  SingletonComponent<StageMaterialManager>::Awake();
  m_StageMaterialPool =
      std::make_unique<SceneObjectPool<StageMaterial>>(m_StageMaterialTemplate, INT_MAX, 0);
  m_StageCommonMaterialPool =
      std::make_unique<SceneObjectPool<StageCommonMaterial>>(m_StageCommonMaterial, INT_MAX, 0);
}

namespace {
// New instances go where a hand-out would put them, then away as a release would.
template <typename T>
void TopUp(SceneObjectPool<T>* pool, int count, engine::Component& parent) {
  if (!pool) return;
  // A request for 3000 is cut to 2048. With a count of 25 and 10 already listed, the loop makes
  // 15; with 30 listed it makes none.
  count = std::min(count, StageMaterialManager::kMaxPrepared);
  while (static_cast<int>(pool->List().size()) < count) {
    T* made = pool->Preparation();
    // A failed creation ends the top-up, since the list would not grow and the loop could not
    // finish.
    if (!made) return;
    ComponentExtension::SetParent(*made, parent);
    // Also stores the new object's own scale, which its first activation needs to restore.
    made->OnDeactivation();
  }
}
}  // namespace

void StageMaterialManager::Prepare(int materialNum, int commonMaterialNum) {
  TopUp(m_StageMaterialPool.get(), materialNum, *this);
  TopUp(m_StageCommonMaterialPool.get(), commonMaterialNum, *this);
  // A lost fight brings out a whole stock of them at once, each registering itself.
  if (commonMaterialNum > 0)
    GetWorld().ReserveRegistered<StageCommonMaterial>(static_cast<size_t>(commonMaterialNum));
}

void StageMaterialManager::OnDestroy() {
  // The pooled objects are the scene's; they go with it.
  m_StageMaterialPool.reset();
  m_StageCommonMaterialPool.reset();
}

// On every refusal the caller gets false and a null pointer, so a stale pointer passed in never
// survives the call.
bool StageMaterialManager::TryGetMaterial(StageMaterial*& material) {
  material = nullptr;
  if (!UsagePermission || !m_StageMaterialPool) return false;
  material = m_StageMaterialPool->GetInstance();
  if (!material) return false;
  ComponentExtension::SetParent(*material, *this);
  // Comes after the parenting because it sets the local scale, which is relative to the parent.
  material->OnActivation();
  return true;
}

bool StageMaterialManager::TryGetCommonMaterial(StageCommonMaterial*& material) {
  material = nullptr;
  if (!UsagePermission || !m_StageCommonMaterialPool) return false;
  material = m_StageCommonMaterialPool->GetInstance();
  if (!material) return false;
  ComponentExtension::SetParent(*material, *this);
  material->OnActivation();
  return true;
}

void StageMaterialManager::Release(StageMaterial& material) {
  // The object is put away even when the pool is already gone, as after OnDestroy.
  if (m_StageMaterialPool) m_StageMaterialPool->Release(&material);
  material.OnDeactivation();
}

void StageMaterialManager::CommonRelease(StageCommonMaterial& material) {
  if (m_StageCommonMaterialPool) m_StageCommonMaterialPool->Release(&material);
  material.OnDeactivation();
}
