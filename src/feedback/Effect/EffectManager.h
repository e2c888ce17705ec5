#pragma once
// Plays the effect players (the wall shatter) from one pool per type.
#include <map>
#include <memory>

#include "engine/core/MathTypes.h"
#include "feedback/Effect/EffectDataList.h"
#include "feedback/Effect/EffectPlayer.h"
#include "feedback/Effect/EffectType.h"
#include "framework/SingletonComponent.h"
#include "motion/SceneObjectPool.h"

namespace engine {
class Transform;
}

namespace Effect {

class EffectManager : public SingletonComponent<EffectManager> {
 public:
  std::shared_ptr<const EffectDataList> m_EffectDataList;
  // By the EffectType value; a pool is made on the type's first play.
  std::map<int, std::unique_ptr<SceneObjectPool<EffectPlayer>>> m_PoolDict;

  // Null when the type has no template (or its template cannot be built).
  EffectPlayer* Play(EffectType type, const engine::Vec3& pos, engine::Transform* parent);
  // Gives a player back to its type's pool; nothing for a type without one.
  void Release(EffectType type, EffectPlayer* player);
  // Fills each type's pool with free players up to its authored size, so that the race's plays
  // reuse them instead of building players mid-frame. Done once when the scene starts.
  void Prewarm();

  void Start() override;

 private:
  // The type's pool, made on first use; null when the type has no template.
  SceneObjectPool<EffectPlayer>* PoolFor(EffectType type);
};

}  // namespace Effect
