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
  // Looked up rather than cached: a stop in the frame of the play comes before Start has run.
  // Children at any depth count, also under a child without an emitter of its own.
  emitters_.clear();
  Owner().GetComponentsInChildren(emitters_, true);
  for (engine::ParticleEmitter* e : emitters_) e->Stop(false, isClear);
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
