#include "course/CourseFeedback.h"

#include "feedback/Effect/EffectManager.h"
#include "feedback/Effect/EffectPlayer.h"
#include "feedback/EffectManagment/EffectManager.h"
#include "feedback/EffectParam.h"

namespace CourseFeedback {
namespace {
void PlayCommon(EffectParam::EffectType type, const engine::Vec3& pos) {
  if (auto* manager = Common::EffectManagment::EffectManager::Instance())
    manager->PlayEffect(type, pos, nullptr, 0);
}

// TODO(course): play through the audio manager once it is in the tree.
void PlaySound(int seType) {
  (void)seType;
}
constexpr int kSeWallBreak = 3;
constexpr int kSeMaterialGetting = 4;
constexpr int kSeSpinningTopCollide = 5;
}  // namespace

void MaterialTaken(const engine::Vec3& pos) {
  PlayCommon(EffectParam::EffectType::MaterialGetting, pos);
  PlaySound(kSeMaterialGetting);
}

engine::Ref<Effect::EffectPlayer> WallSmashed(const engine::Vec3& effectPos,
                                              const engine::Vec3& shatterPos,
                                              const engine::Rgba32& color) {
  PlayCommon(EffectParam::EffectType::BridgeObjectBreak, effectPos);
  PlaySound(kSeWallBreak);
  auto* manager = Effect::EffectManager::Instance();
  Effect::EffectPlayer* shatter =
      manager ? manager->Play(Effect::EffectType::WallBreak, shatterPos, nullptr) : nullptr;
  if (shatter) shatter->SetColor(color.ToColorF());
  return engine::Ref<Effect::EffectPlayer>(shatter);
}

void EnemyKnockedOff(const engine::Vec3& pos) {
  PlayCommon(EffectParam::EffectType::BridgeObjectBreak, pos);
  PlaySound(kSeSpinningTopCollide);
}

void StopQuietly(Effect::EffectPlayer& player) {
  player.Stop(false);
}

}  // namespace CourseFeedback
