#include "feedback/Effect/EffectManager.h"

#include <climits>
#include <vector>

#include "engine/core/SceneObject.h"

namespace Effect {

SceneObjectPool<EffectPlayer>* EffectManager::PoolFor(EffectType type) {
  const int key = static_cast<int>(type);
  auto it = m_PoolDict.find(key);
  if (it == m_PoolDict.end()) {
    const std::string* path = nullptr;
    if (!m_EffectDataList || !m_EffectDataList->TryGetEffectTemplate(type, path)) return nullptr;
    // An empty slot in the list is no template either.
    if (path->empty()) return nullptr;
    it = m_PoolDict.emplace(key, std::make_unique<SceneObjectPool<EffectPlayer>>(*path, INT_MAX, 0))
             .first;
  }
  return it->second.get();
}

EffectPlayer* EffectManager::Play(EffectType type, const engine::Vec3& pos,
                                  engine::Transform* parent) {
  SceneObjectPool<EffectPlayer>* pool = PoolFor(type);
  EffectPlayer* player = pool ? pool->GetInstance() : nullptr;
  if (!player) return nullptr;
  if (!parent) parent = &GetTransform();
  player->Init(this, type, pos, parent);
  return player;
}

void EffectManager::Start() {
  Prewarm();
}

void EffectManager::Prewarm() {
  if (!m_EffectDataList) return;
  // Switched off only once all are made: the lists of running emitters have then held every one
  // of them at once, so a race that plays them all together needs no more room.
  std::vector<EffectPlayer*> made;
  const auto& templates = m_EffectDataList->EffectTemplateList();
  for (size_t i = 0; i < templates.size(); ++i) {
    const auto type = static_cast<EffectType>(i);
    const int size = m_EffectDataList->PoolSize(type);
    if (size <= 0) continue;
    SceneObjectPool<EffectPlayer>* pool = PoolFor(type);
    if (!pool) continue;
    while (pool->DataList().size() < static_cast<size_t>(size)) {
      EffectPlayer* player = pool->Preparation();
      if (!player) break;
      // Waits where a play without a parent would put it.
      player->GetTransform().SetParent(&GetTransform(), true);
      made.push_back(player);
    }
  }
  for (EffectPlayer* player : made) player->Owner().SetActive(false);
}

void EffectManager::Release(EffectType type, EffectPlayer* player) {
  auto it = m_PoolDict.find(static_cast<int>(type));
  if (it != m_PoolDict.end()) it->second->Release(player);
}

}  // namespace Effect
