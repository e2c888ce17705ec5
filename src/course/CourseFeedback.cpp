/*
 * Turns course events into effects and sounds. The managers are looked up at each call, and one
 * that does not exist is skipped, so the course runs without them. Two different effect managers
 * are involved: the common one plays effects by EffectParam type, the other returns a player that
 * can be tinted.
 */
#include "course/CourseFeedback.h"

#include "feedback/AudioManagment/AudioManager.h"
#include "feedback/AudioManagment/SEParam.h"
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

using SEType = Common::AudioManagment::SEParam::SEType;

void PlaySound(SEType type) {
  if (auto* audio = Common::AudioManagment::AudioManager::Instance()) audio->PlaySE(type);
}
}  // namespace

void MaterialTaken(const engine::Vec3& pos, GameDefine::BridgePasser taker) {
  PlayCommon(EffectParam::EffectType::MaterialGetting, pos);
  PlaySound(taker == GameDefine::BridgePasser::Player ? SEType::MaterialGetting
                                                      : SEType::ComMaterialGetting);
}

// The returned reference is empty when there is no effect manager or it started nothing, so
// callers must check it. The shatter takes the given colour once it has started.
engine::Ref<Effect::EffectPlayer> WallSmashed(const engine::Vec3& effectPos,
                                              const engine::Vec3& shatterPos,
                                              const engine::Rgba32& color) {
  PlayCommon(EffectParam::EffectType::BridgeObjectBreak, effectPos);
  PlaySound(SEType::WallBreak);
  auto* manager = Effect::EffectManager::Instance();
  Effect::EffectPlayer* shatter =
      manager ? manager->Play(Effect::EffectType::WallBreak, shatterPos, nullptr) : nullptr;
  if (shatter) shatter->SetColor(color.ToColorF());
  return engine::Ref<Effect::EffectPlayer>(shatter);
}

// Shares the wall's break effect but uses the sound of colliding tops.
void EnemyKnockedOff(const engine::Vec3& pos) {
  PlayCommon(EffectParam::EffectType::BridgeObjectBreak, pos);
  PlaySound(SEType::SpinningTopCollide);
}

void StopQuietly(Effect::EffectPlayer& player) {
  player.Stop(false);
}

}  // namespace CourseFeedback
