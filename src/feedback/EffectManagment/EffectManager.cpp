#include "feedback/EffectManagment/EffectManager.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Common::EffectManagment {

Effect* EffectManager::PlayEffect(EffectParam::EffectType type, const engine::Vec3& pos,
                                  engine::Transform* parent, float lifeTime) {
  auto& list = m_PoolEffect[type];

  Effect* effect = nullptr;
  for (const auto& ref : list) {
    Effect* e = ref.Get();
    if (e && !e->IsDestroyRequested() && !e->Owner().ActiveSelf()) {
      effect = e;
      break;
    }
  }

  if (effect) {
    effect->GetTransform().SetParent(parent, true);
  } else {
    effect = Create(type, parent);
    if (!effect) {
      engine::log::Error("エフェクト[{0}]が登録されていません。", EffectTypeName(type));
      return nullptr;
    }
  }

  effect->Init(type, this, pos, lifeTime);
  return effect;
}

Effect* EffectManager::Create(EffectParam::EffectType type, engine::Transform* parent) {
  const EffectParam::EffectData* data = m_EffectParam ? m_EffectParam->Find(type) : nullptr;
  engine::SceneObject* object = data && !data->m_Template.empty()
                                    ? GetWorld().Instantiate(data->m_Template, parent)
                                    : nullptr;
  if (!object) return nullptr;
  Effect* effect = object->AddComponent<Effect>();
  m_PoolEffect[type].emplace_back(effect);
  return effect;
}

void EffectManager::Start() {
  Prewarm();
}

void EffectManager::Prewarm() {
  if (!m_EffectParam) return;
  // Switched off only once all are made: the lists of running emitters have then held every one
  // of them at once, so a race that plays them all together needs no more room.
  std::vector<Effect*> made;
  for (const EffectParam::EffectData& data : m_EffectParam->Effects()) {
    // Only the entry that plays the type counts; a shadowed one would build the wrong template.
    if (m_EffectParam->Find(data.m_EffectType) != &data || data.m_PoolSize <= 0) continue;
    auto& list = m_PoolEffect[data.m_EffectType];
    list.reserve(static_cast<size_t>(data.m_PoolSize));
    while (list.size() < static_cast<size_t>(data.m_PoolSize)) {
      Effect* effect = Create(data.m_EffectType, nullptr);
      if (!effect) {
        engine::log::Error("エフェクト[{0}]が登録されていません。",
                           EffectTypeName(data.m_EffectType));
        break;
      }
      // Its destruction unlists it even before its first play.
      effect->m_EffectType = data.m_EffectType;
      effect->m_EffectManager.Reset(this);
      made.push_back(effect);
    }
  }
  for (Effect* effect : made) effect->Owner().SetActive(false);
}

void EffectManager::RemoveEffectFromPool(EffectParam::EffectType type, Effect* effect) {
  auto it = m_PoolEffect.find(type);
  if (it == m_PoolEffect.end()) return;
  // Dead handles go too: they can never be handed out again.
  std::erase_if(it->second,
                [effect](const engine::Ref<Effect>& r) { return !r || r.Get() == effect; });
}

void EffectManager::Clear() {
  for (auto& [type, list] : m_PoolEffect)
    for (const auto& ref : list)
      if (Effect* e = ref.Get()) GetWorld().Destroy(&e->Owner());
  m_PoolEffect.clear();
}

}  // namespace Common::EffectManagment
