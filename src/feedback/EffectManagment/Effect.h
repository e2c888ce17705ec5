#pragma once
// A common effect handed out by the common effect manager. It is in use while its object is
// active and free once deactivated: after its life runs out, or when its emitter stops.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleEmitter.h"
#include "feedback/EffectParam.h"

namespace Common::EffectManagment {

class EffectManager;

class Effect : public engine::Behaviour {
 public:
  EffectParam::EffectType m_EffectType = EffectParam::EffectType::None;
  engine::Ref<EffectManager> m_EffectManager;
  engine::Ref<engine::ParticleEmitter> m_ParticleSystem;
  float m_ElapsedTime = 0;
  // <= 0: until the emitter stops.
  float m_LifeTime = 0;

  // Manager only: places and activates the effect.
  void Init(EffectParam::EffectType effectType, EffectManager* effectManager,
            const engine::Vec3& position, float lifeTime);
  // Stops the emitters of this object and its children; `isClear` also removes their particles.
  void Stop(bool isClear);

  void Start() override;
  void Update() override;
  void OnParticleSystemStopped() override;
  void OnDestroy() override;

 private:
  // Reused by Stop, so stopping a pooled effect allocates only the first time.
  std::vector<engine::ParticleEmitter*> emitters_;
};

}  // namespace Common::EffectManagment
