#pragma once
// The root of an effect made of several emitters. It counts as ended once every emitter marked
// as used has stopped; then it goes back to its manager's pool and switches off.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleEmitter.h"
#include "feedback/Effect/EffectType.h"

namespace engine {
class Transform;
}

namespace Effect {

class EffectManager;
class ParticleEndJudge;

class EffectPlayer : public engine::Behaviour {
 public:
  struct ParticleData {
    engine::Ref<engine::ParticleEmitter> m_Particle;
    // Must this emitter stop before the player counts as ended?
    bool m_IsUsed = true;
    int64_t Id = 0;
    bool IsEnd = false;
    engine::Ref<ParticleEndJudge> Judge;
    engine::EventHandle Subscription = 0;

    engine::ParticleEmitter* Particle() const { return m_Particle.Get(); }
    bool IsUsed() const { return m_IsUsed; }
  };

  // Authored.
  std::vector<ParticleData> m_ParticleDataList;
  engine::Ref<EffectManager> m_EffectManager;

  ::Effect::EffectType EffectType() const { return _effectType; }
  bool IsEnd() const { return _isEnd; }
  engine::Event<EffectPlayer&> OnEndEvent;

  // Manager only: places the player, restarts its emitters and activates it.
  void Init(EffectManager* effectManager, ::Effect::EffectType type, const engine::Vec3& pos,
            engine::Transform* parent);
  // Stops and clears every emitter and gives the player back; `isCall` raises OnEndEvent.
  void Stop(bool isCall);
  // A constant start colour for every emitter.
  void SetColor(const engine::ColorF& color);

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnParticleEnd(ParticleEndJudge& judge);

  ::Effect::EffectType _effectType = ::Effect::EffectType::MaterialGetting;
  bool _isEnd = false;
};

}  // namespace Effect
