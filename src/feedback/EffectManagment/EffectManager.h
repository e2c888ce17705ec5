#pragma once
// Plays the common effects (pick-ups, breaks, collisions, level-ups) and reuses them: an effect
// whose object is inactive is free for the next play of its type.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/MathTypes.h"
#include "feedback/EffectManagment/Effect.h"
#include "feedback/EffectParam.h"
#include "framework/SingletonComponent.h"

namespace engine {
class Transform;
}

namespace Common::EffectManagment {

class EffectManager : public SingletonComponent<EffectManager> {
 public:
  std::shared_ptr<const EffectParam> m_EffectParam;
  // Every effect made per type, in creation order.
  std::map<EffectParam::EffectType, std::vector<engine::Ref<Effect>>> m_PoolEffect;

  // Shows an effect of `type` at world position `pos` under `parent` (null: none), living
  // `lifeTime` seconds or, when <= 0, until its emitter stops. Null (with an error) for a type
  // without a template.
  Effect* PlayEffect(EffectParam::EffectType type, const engine::Vec3& pos,
                     engine::Transform* parent, float lifeTime);
  void RemoveEffectFromPool(EffectParam::EffectType type, Effect* effect);
  // Destroys every listed effect that still exists and forgets them all.
  void Clear();
  // Makes free effects until each type has its authored pool size, so that the race's plays
  // reuse them instead of building effects mid-frame. Done once when the scene starts.
  void Prewarm();

  void Start() override;

 private:
  Effect* Create(EffectParam::EffectType type, engine::Transform* parent);
};

}  // namespace Common::EffectManagment
