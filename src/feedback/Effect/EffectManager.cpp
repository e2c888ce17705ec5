#include "feedback/Effect/EffectManager.h"

#include <climits>

#include "engine/core/SceneObject.h"

namespace Effect {

EffectPlayer* EffectManager::Play(EffectType type, const engine::Vec3& pos,
                                  engine::Transform* parent) {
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
  EffectPlayer* player = it->second->GetInstance();
  if (!player) return nullptr;
  if (!parent) parent = &GetTransform();
  player->Init(this, type, pos, parent);
  return player;
}

void EffectManager::Release(EffectType type, EffectPlayer* player) {
  auto it = m_PoolDict.find(static_cast<int>(type));
  if (it != m_PoolDict.end()) it->second->Release(player);
}

}  // namespace Effect
