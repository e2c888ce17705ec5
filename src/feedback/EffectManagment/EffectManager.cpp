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
    const EffectParam::EffectData* data = m_EffectParam ? m_EffectParam->Find(type) : nullptr;
    engine::SceneObject* object = data && !data->m_Template.empty()
                                      ? engine::Templates::Instantiate(data->m_Template, parent)
                                      : nullptr;
    if (!object) {
      engine::log::Error("エフェクト[{0}]が登録されていません。", EffectTypeName(type));
      return nullptr;
    }
    effect = object->AddComponent<Effect>();
    list.emplace_back(effect);
  }

  effect->Init(type, this, pos, lifeTime);
  return effect;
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
