#include "feedback/EffectManagment/Effect.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "feedback/EffectManagment/EffectManager.h"

namespace Common::EffectManagment {

void Effect::Init(EffectParam::EffectType effectType, EffectManager* effectManager,
                  const engine::Vec3& position, float lifeTime) {
  m_EffectType = effectType;
  m_EffectManager.Reset(effectManager);
  GetTransform().SetPosition(position);
  Owner().SetActive(true);
  m_LifeTime = lifeTime;
  m_ElapsedTime = 0;
}

void Effect::Stop(bool isClear) {
  if (auto* root = m_ParticleSystem.Get()) {
    root->Stop(true, isClear);
    return;
  }
  // No emitter of its own: reach the children's directly.
  for (engine::Transform* child : GetTransform().Children())
    if (auto* e = child->Object().GetComponentInChildren<engine::ParticleEmitter>(true))
      e->Stop(true, isClear);
}

void Effect::Start() {
  m_ParticleSystem.Reset(GetComponent<engine::ParticleEmitter>());
  if (auto* e = m_ParticleSystem.Get()) e->SetStopAction(engine::ParticleStopAction::Callback);
}

void Effect::Update() {
  if (m_LifeTime <= 0) return;
  m_ElapsedTime += GetWorld().GetTime().DeltaTime();
  if (m_ElapsedTime >= m_LifeTime) Owner().SetActive(false);
}

void Effect::OnParticleSystemStopped() {
  Owner().SetActive(false);
}

void Effect::OnDestroy() {
  if (auto* manager = m_EffectManager.Get()) manager->RemoveEffectFromPool(m_EffectType, this);
}

}  // namespace Common::EffectManagment
