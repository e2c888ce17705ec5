#include "tops/SpinningTopRacing.h"

#include <fmt/format.h>

#include "engine/core/Transform.h"
#include "feedback/AudioManagment/AudioManager.h"
#include "feedback/EffectManagment/EffectManager.h"
#include "tops/SpinningTopGrowth.h"
#include "tops/SpinningTopScaler.h"

namespace SpinningTop {

namespace {
constexpr engine::Rgba32 kWhite{255, 255, 255, 255};
constexpr engine::Rgba32 kBlack{0, 0, 0, 255};
constexpr engine::Rgba32 kRed{255, 0, 0, 255};
constexpr float kFontSize = 36;
constexpr float kTopLevelFontSize = 50;
constexpr float kOutlineWidth = 0.3f;
}  // namespace

engine::Vec3 LeanAxis(const engine::Vec3& direction) {
  const engine::Vec3 axis(direction.z, 0, -direction.x);
  const float length = glm::length(axis);
  return length > 0 ? axis / length : engine::Vec3(0);
}

void LevelLabelState::CopyFrom(const SpinningTopGrowth& growth, int currentStep) {
  step = currentStep;
  atHighestLevel = !growth.HasNextStep();
}

UIFollowUpLabel::TextSettingsData LevelText(std::shared_ptr<const LevelLabelState> state) {
  return UIFollowUpLabel::TextSettingsData(
      kFontSize, kWhite, kOutlineWidth, kBlack,
      [state] { return fmt::format("Lv.{0}", state->step); },
      [state]() -> std::optional<float> {
        if (!state->atHighestLevel) return std::nullopt;
        return kTopLevelFontSize;
      },
      [state]() -> std::optional<engine::Rgba32> {
        if (!state->atHighestLevel) return std::nullopt;
        return kRed;
      },
      nullptr,
      [state]() -> std::optional<engine::Rgba32> {
        if (!state->atHighestLevel) return std::nullopt;
        return kWhite;
      });
}

UIFollowUpLabel::TextSettingsData PlainText(std::string text) {
  return UIFollowUpLabel::TextSettingsData(kFontSize, kWhite, kOutlineWidth, kBlack,
                                           [text = std::move(text)] { return text; });
}

void PlayCollideFeedback(const engine::Vec3& centralPoint, const engine::Transform* heightAnchor) {
  using Common::EffectManagment::EffectManager;
  const float y = heightAnchor ? heightAnchor->Position().y : centralPoint.y;
  if (EffectManager* effects = EffectManager::Instance())
    effects->PlayEffect(EffectParam::EffectType::SpinningTopCollide,
                        {centralPoint.x, y, centralPoint.z}, nullptr, 0);
  if (auto* audio = Common::AudioManagment::AudioManager::Instance())
    audio->PlaySE(Common::AudioManagment::SEParam::SEType::SpinningTopCollide);
}

void PlayLevelUpEffect(int effectType, const engine::Transform* anchor, engine::Transform& top,
                       const SpinningTopScaler* scaler) {
  using Common::EffectManagment::EffectManager;
  EffectManager* effects = EffectManager::Instance();
  if (!effects) return;
  const engine::Vec3 pos = anchor ? anchor->Position() : top.Position();
  auto* effect =
      effects->PlayEffect(static_cast<EffectParam::EffectType>(effectType), pos, &top, 0);
  if (!effect) return;
  const float size = 3 * (scaler ? scaler->SizeMagnification() : 1.0f);
  effect->GetTransform().SetLocalScale(engine::Vec3(size));
}

}  // namespace SpinningTop
