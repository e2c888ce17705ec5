/*
 * Runs several emitters as one effect that can be replayed. Awake ties each emitter to a judge,
 * Init places the player and restarts the emitters, and each judge's event reaches OnParticleEnd,
 * which decides whether the whole effect is over. At that point, or on an explicit Stop, the
 * player goes back to its manager.
 */
#include "feedback/Effect/EffectPlayer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "feedback/Effect/EffectManager.h"
#include "feedback/Effect/ParticleEndJudge.h"
#include "util/ComponentExtension.h"

namespace Effect {

void EffectPlayer::Awake() {
  for (ParticleData& data : m_ParticleDataList) {
    engine::ParticleEmitter* particle = data.Particle();
    if (!particle) continue;
    auto* judge = particle->GetComponent<ParticleEndJudge>();
    if (!judge) {
      particle->SetStopAction(engine::ParticleStopAction::Callback);
      judge = ComponentExtension::AddComponent<ParticleEndJudge>(*particle);
    }
    // Must run before Id is read below: a new judge's id is 0 until then, and OnParticleEnd
    // matches entries by id.
    judge->Init();
    data.Judge.Reset(judge);
    data.Subscription = judge->OnEndEvent.Add([this](ParticleEndJudge& j) { OnParticleEnd(j); });
    data.IsEnd = false;
    data.Id = judge->Id();
  }
}

void EffectPlayer::OnDestroy() {
  // The listener captures this player, so a judge that outlives it must not keep the subscription.
  for (ParticleData& data : m_ParticleDataList)
    if (ParticleEndJudge* judge = data.Judge.Get()) judge->OnEndEvent.Remove(data.Subscription);
}

void EffectPlayer::Init(EffectManager* effectManager, ::Effect::EffectType type,
                        const engine::Vec3& pos, engine::Transform* parent) {
  m_EffectManager.Reset(effectManager);
  _effectType = type;
  GetTransform().SetParent(parent, true);
  GetTransform().SetPosition(pos);
  for (ParticleData& data : m_ParticleDataList) {
    engine::ParticleEmitter* particle = data.Particle();
    if (!particle) continue;
    // Clears what the previous play left behind, since a pooled player is reused.
    particle->Stop(true);
    particle->Clear();
    particle->Play();
    data.IsEnd = false;
  }
  _isEnd = false;
  Owner().SetActive(true);
}

void EffectPlayer::OnParticleEnd(ParticleEndJudge& judge) {
  bool othersEnded = true;
  for (ParticleData& data : m_ParticleDataList) {
    if (!data.Particle()) continue;
    // With two used emitters, the first stop finds the other's IsEnd still false and returns
    // below; the second stop ends the effect. Entries not marked as used are never waited for.
    if (data.Id == judge.Id())
      data.IsEnd = true;
    else if (data.m_IsUsed && !data.IsEnd)
      othersEnded = false;
  }
  if (!othersEnded) return;
  _isEnd = true;
  if (EffectManager* manager = m_EffectManager.Get()) {
    manager->Release(_effectType, this);
    if (OnEndEvent.HasListeners()) OnEndEvent.Raise(*this);
    Owner().SetActive(false);
  }
}

void EffectPlayer::Stop(bool isCall) {
  for (ParticleData& data : m_ParticleDataList) {
    if (engine::ParticleEmitter* particle = data.Particle()) {
      particle->Stop(true);
      particle->Clear();
    }
  }
  EffectManager* manager = m_EffectManager.Get();
  // Without a manager the emitters are stopped, but the object stays active and no event is
  // raised.
  if (!manager) return;
  manager->Release(_effectType, this);
  if (isCall && OnEndEvent.HasListeners()) OnEndEvent.Raise(*this);
  Owner().SetActive(false);
}

void EffectPlayer::SetColor(const engine::ColorF& color) {
  for (ParticleData& data : m_ParticleDataList)
    if (engine::ParticleEmitter* particle = data.Particle()) particle->SetStartColor(color);
}

}  // namespace Effect
