/*
 * Carries a racing top through its pickups, obstacles and fights, with the feedback for each.
 * RacingInit builds the state machine, starts growth, subscribes to the fight area and takes a
 * label; from then on work arrives through the acquirer methods and the fight event. The Available
 * methods decide, the Acquisition methods apply the result to growth. Handlers that can change the
 * size read SizeNow first, change growth, then pass the old size to PunchGrowth. A throw calls
 * BlowOff and then switches m_State to a state named in m_Role, which can use BlowOffFlying to
 * tell when the flight is over.
 */
#include "tops/SpinningTopRacing.h"

#include <fmt/format.h>

#include "acquirers/IStageRoute.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/InterpolatedBody.h"
#include "feedback/AudioManagment/AudioManager.h"
#include "feedback/EffectManagment/EffectManager.h"
#include "feedback/ImpactFeel.h"
#include "motion/ObjectTilt.h"
#include "motion/ScalePunch.h"
#include "motion/SimpleAnim.h"
#include "tops/KnockBackData.h"
#include "tops/SpinningTopFightArea.h"
#include "tops/SpinningTopScaler.h"
#include "ui/Texts.h"
#include "ui/UIFollowUpLabelManager.h"
#include "ui/UIGainPopups.h"

namespace SpinningTop {

using engine::Vec3;

namespace {
constexpr engine::Rgba32 kWhite{255, 255, 255, 255};
constexpr engine::Rgba32 kBlack{0, 0, 0, 255};
constexpr engine::Rgba32 kRed{255, 0, 0, 255};
constexpr float kFontSize = 36;
constexpr float kTopLevelFontSize = 50;
constexpr float kOutlineWidth = 0.3f;
// Scattered common materials land within this distance of the collision, on x and on z.
constexpr float kScatterRange = 3;
// How much a pickup that does not change the size swells the model for a moment.
constexpr float kPickupSwell = 0.1f;
// Used in place of the caller's bump whenever the size really grew, so a level-up swells more than
// a plain pickup.
constexpr float kGrowSwell = 0.22f;

// The enum value doubles as the index into m_EffectInstancePosList, so reordering the enum would
// move the anchors.
constexpr size_t Anchor(EffectParam::EffectType type) {
  return static_cast<size_t>(type);
}
}  // namespace

// The height of the direction is ignored: (3, 7, 4) gives (4, 0, -3) / 5 = (0.8, 0, -0.6). A
// purely vertical or zero direction has length 0 and returns zero instead of dividing by it.
engine::Vec3 LeanAxis(const engine::Vec3& direction) {
  const engine::Vec3 axis(direction.z, 0, -direction.x);
  const float length = glm::length(axis);
  return length > 0 ? axis / length : engine::Vec3(0);
}

void LevelLabelState::CopyFrom(const SpinningTopGrowth& growth, int currentStep) {
  step = currentStep;
  atHighestLevel = !growth.HasNextStep();
}

// Each lambda holds its own shared_ptr, so the state lives as long as the label's texts do, even
// after the top has let go of it. An empty optional means no override, which leaves the defaults
// given first in force below the highest level.
UIFollowUpLabel::TextSettingsData LevelText(std::shared_ptr<const LevelLabelState> state) {
  return UIFollowUpLabel::TextSettingsData(
      kFontSize, kWhite, kOutlineWidth, kBlack,
      [state] { return ui::Texts::Format("label.level", state->step); },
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

// Only the height comes from the anchor; without one the sparks appear at the point's own height.
// Effects and sound are independent, so a missing manager silences just its own half.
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
  // Three times the top's magnification: 1.5 gives a local scale of 4.5, and a top without a
  // scaler gets 3.
  const float size = 3 * (scaler ? scaler->SizeMagnification() : 1.0f);
  effect->GetTransform().SetLocalScale(engine::Vec3(size));
}

void AdoptLevelUpEffects(EffectParam::EffectType effectType, engine::Transform& top) {
  using Common::EffectManagment::EffectManager;
  EffectManager* effects = EffectManager::Instance();
  if (!effects) return;
  // Looked up with find, so a type without a pool is left alone and no empty entry is added to the
  // map.
  auto pool = effects->m_PoolEffect.find(effectType);
  if (pool == effects->m_PoolEffect.end()) return;
  for (const auto& ref : pool->second) {
    Common::EffectManagment::Effect* effect = ref.Get();
    // Only free ones: a playing effect stays where it was shown.
    if (effect && !effect->IsDestroyRequested() && !effect->Owner().ActiveSelf())
      effect->GetTransform().SetParent(&top, true);
  }
}

// --- set-up ------------------------------------------------------------------------------------

void SpinningTopRacing::RacingInit(StateFuncManager<int>::StateTable table, int initState) {
  // Matches the None entry of the racer's table, which has the value 0 and no function.
  const int noneState = 0;
  m_State = std::make_unique<StateFuncManager<int>>(noneState, std::move(table));
  m_State->ChangeState(initState);

  // Growth starts before the label is taken, so the label's first copy is made from a started top.
  // A refresh that comes in earlier finds no label and returns.
  GrowthStart(m_Scaler);
  AdoptLevelUpEffects(m_Role.levelUpEffect, GetTransform());

  if (m_FightArea) {
    m_FightArea->Init(this);
    // The handler captures this, so the handle is kept for OnDestroy to unsubscribe with.
    m_FightHandle =
        m_FightArea->OnFightEvent.Add([this](SpinningTopFightArea& other) { OnFight(other); });
  }

  TakeLevelLabel();
  IsRotateActive = true;
}

void SpinningTopRacing::TakeLevelLabel() {
  UIFollowUpLabelManager* manager = UIFollowUpLabelManager::Instance();
  UIFollowUpLabel* label = nullptr;
  // Without a manager or a free label the top races unlabelled: m_UiLevelLabel and m_LabelState
  // stay empty, and RefreshLevelLabel checks for both.
  if (!manager || !manager->TryGetLabel(label) || !label) return;
  m_UiLevelLabel.Reset(label);
  // Must exist before the texts are built, because LevelText captures this very object. Later
  // refreshes write into it in place; replacing it would leave the label reading the old one.
  m_LabelState = std::make_shared<LevelLabelState>();
  m_LabelState->CopyFrom(*this, m_CurrentStep);
  std::vector<UIFollowUpLabel::TextSettingsData> texts;
  if (m_Role.levelTextFirst) {
    texts.push_back(LevelText(m_LabelState));
    texts.push_back(PlainText(m_Role.labelWord));
  } else {
    texts.push_back(PlainText(m_Role.labelWord));
    texts.push_back(LevelText(m_LabelState));
  }
  label->Init(manager->Camera(), m_LevelLabelPoint, std::move(texts), m_Role.labelMoveTime);
  label->SetCaption(m_Role.labelCaption);
  label->SetPinsToEdge(m_Role.labelPinsToEdge);
  label->SetIsFollowUpActive(true);
}

void SpinningTopRacing::OnDestroy() {
  // The Ref gives null once the area is gone, and then there is nothing left to unsubscribe from.
  if (SpinningTopFightArea* area = m_FightArea.Get()) area->OnFightEvent.Remove(m_FightHandle);
}

// --- states ------------------------------------------------------------------------------------

bool SpinningTopRacing::IsFirstFrame() const {
  // True while the state differs from that of the frame before. Needs m_State, so call it only
  // from the state functions or after RacingInit.
  return m_State->BeforeFrameState() != m_State->CurrentState();
}

bool SpinningTopRacing::BlowOffFlying(float tiltReturnTime) {
  if (!IsBlowingAway()) return false;
  // Done on the first frame only; repeating it would force the lean again on every frame of the
  // flight and the model would never come upright. Without a target the forced lean is skipped but
  // the return still runs.
  if (IsFirstFrame() && m_ObjectTilt) {
    if (engine::Transform* target = BlowOffTarget())
      m_ObjectTilt->ForceTilt(LeanAxis(target->Position() - GetTransform().Position()));
    m_ObjectTilt->ReturnTilt(tiltReturnTime);
  }
  return true;
}

// An index past the end gives null, the same as an unset entry, so callers need a fallback
// position for both.
engine::Transform* SpinningTopRacing::EffectAnchor(size_t index) const {
  return index < m_EffectInstancePosList.size() ? m_EffectInstancePosList[index] : nullptr;
}

// --- fights ------------------------------------------------------------------------------------

void SpinningTopRacing::OnFight(SpinningTopFightArea& other) {
  if (!m_State) return;
  SpinningTopBase* o = other.SpinningTop();
  const PowerDataTable* powers = PowerDataTable::Instance();
  if (!o || !powers) return;
  const int own = CurrentStep();
  const int theirs = o->CurrentStep();
  // Every case throws with the power of the other top's level.
  const PowerDataTable::Data* row = nullptr;
  if (!powers->TryGetDataFromLevel(theirs, row)) return;
  // Copied because the blow-off state still needs the row's TiltReturnTime on later frames.
  m_BlowOffPowerData = *row;

  // Passed to BlowOff and used afterwards as the contact point, so BlowOff has to run before the
  // sparks and the scatter.
  Vec3 c(0);
  engine::Transform* collideAnchor =
      EffectAnchor(Anchor(EffectParam::EffectType::SpinningTopCollide));
  const float before = SizeNow();
  if (m_Role.feelsFeedback)
    ImpactFeel::Play(own < theirs ? ImpactFeel::kFightLost : ImpactFeel::kFight);
  if (own == theirs) {
    BlowOff(o->GetTransform(), row->Power, c);
    if (m_Role.playsEqualFightFeedback) PlayCollideFeedback(c, collideAnchor);
  } else if (own < theirs) {
    // The loser is thrown up and away, falls back to the first level and plays nothing.
    BlowOff(o->GetTransform(), row->Power, c, Vec3(0, 1, 0));
    // The order matters: ScatterLostMaterials reads TotalMaterialNum to know how much to put back,
    // so the stock may fall back only after it.
    GrowthFallBackLevel(m_Scaler);
    ScatterLostMaterials(c);
    GrowthFallBackStock();
    Vibrate(Vibrator::VibrateType::Long);
    OnFightLostEvent.Raise();
  } else {
    // The winner too is thrown up and away, with the power of the loser's level.
    BlowOff(o->GetTransform(), row->Power, c, Vec3(0, 1, 0));
    PlayCollideFeedback(c, collideAnchor);
  }
  if (m_ObjectTilt) m_ObjectTilt->ReturnTilt();
  // Only the losing branch touches growth. In the other two the size is unchanged and the bump is
  // 0, so no punch is played.
  PunchGrowth(before, 0.0f);
  m_State->ChangeState(m_Role.fightState);
}

void SpinningTopRacing::ScatterLostMaterials(const Vec3& c) {
  IStageRoute* stage = Stage();
  if (!stage) return;
  // Every section is asked to bring back the full amount, even when it is 0; the check below stops
  // only the loose common materials.
  for (int i = 0; i < stage->SectionCount(); ++i)
    if (IStageSectionRoute* section = stage->Section(i))
      section->MaterialRePop(BridgePasser(), TotalMaterialNum());
  if (TotalMaterialNum() <= 0) return;
  const float y = GetTransform().Position().y;
  for (int placed = 0; placed < TotalMaterialNum(); ++placed) {
    engine::Transform* material = stage->TakeCommonMaterial();
    // When the stage has no more common materials to give, fewer than the lost amount are placed.
    if (!material) break;
    const float r1 = engine::Random::Range(-kScatterRange, kScatterRange);
    const float r2 = engine::Random::Range(-kScatterRange, kScatterRange);
    // With c.x at 10 a piece lands between 7 and 13 on x, at the top's own height rather than that
    // of the contact point.
    material->SetPosition({c.x + r1, y, c.z + r2});
  }
}

// --- growth feedback ---------------------------------------------------------------------------

void SpinningTopRacing::OnGrowthLevelUp() {
  if (SimpleAnim* squash = m_LevelUpAnim.Get())
    squash->Play(static_cast<int>(squash->_defaultClipIndex));
  PlayLevelUpEffect(static_cast<int>(m_Role.levelUpEffect),
                    EffectAnchor(Anchor(m_Role.levelUpEffect)), GetTransform(), m_Scaler);
  if (!m_Role.feelsFeedback) return;
  if (auto* audio = Common::AudioManagment::AudioManager::Instance())
    audio->PlaySE(Common::AudioManagment::SEParam::SEType::LevelUp);
  Vibrate(Vibrator::VibrateType::Short);
}

// Without a scaler the size is always 1, so PunchGrowth sees no change and can only play the
// pickup bump.
float SpinningTopRacing::SizeNow() const {
  return m_Scaler ? m_Scaler->SizeMagnification() : 1.0f;
}

// The punch starts from the old size as a fraction of the new one, since the new scale already
// applies. Growing from 1.0 to 1.25 starts at 0.8 and swells by kGrowSwell; shrinking from 1.25 to
// 1.0 starts at 1.25 with no swell. `bump` counts only when the size stayed the same. Sizes that
// are not above zero are ignored, which also keeps the division valid.
void SpinningTopRacing::PunchGrowth(float before, float bump) {
  ScalePunch* punch = m_GrowthPunch.Get();
  const float after = SizeNow();
  if (!punch || !(after > 0) || !(before > 0)) return;
  // Growing swells past the new size before settling, so a level-up reads at a glance.
  if (before < after)
    punch->Punch(before / after, kGrowSwell);
  else if (before > after)
    punch->Punch(before / after, 0.0f);
  else if (bump > 0)
    punch->Punch(1.0f, bump);
}

void SpinningTopRacing::PopGain(int amount) const {
  if (!m_Role.feelsFeedback) return;
  if (UIGainPopups* pops = UIGainPopups::Instance())
    pops->Show(engine::InterpolatedBody::DrawnPositionOf(GetTransform()), amount);
}

void SpinningTopRacing::Vibrate(Vibrator::VibrateType type) const {
  if (m_Role.feelsFeedback) Vibrator::PlayVibrate(type);
}

// The copy comes first because UpdateValue makes the label show what its text functions read from
// m_LabelState.
void SpinningTopRacing::RefreshLevelLabel() {
  UIFollowUpLabel* label = m_UiLevelLabel.Get();
  if (!label || !m_LabelState) return;
  m_LabelState->CopyFrom(*this, m_CurrentStep);
  label->UpdateValue();
}

// --- acquirers ---------------------------------------------------------------------------------

bool SpinningTopRacing::IsStageMaterialAvailable(IAcquirableMaterial& stageMaterial) {
  // A top at its highest level or in flight takes nothing, and bridge material must also carry the
  // top's own BridgePasser value.
  return HasNextStep() && !IsBlowingAway() && stageMaterial.BridgePasser() == BridgePasser();
}

void SpinningTopRacing::OnStageMaterialAcquisition(IAcquirableMaterial& stageMaterial) {
  // Has to be read before GrowthGain, which may change the size; read afterwards, a level-up would
  // look like a plain pickup.
  const float before = SizeNow();
  GrowthGain(stageMaterial.Value(), m_Scaler);
  PunchGrowth(before, kPickupSwell);
  PopGain(stageMaterial.Value());
}

bool SpinningTopRacing::IsStageCommonMaterialAvailable(IAcquirableCommonMaterial&) {
  // Common material belongs to no bridge, so unlike stage material it needs no BridgePasser match.
  return HasNextStep() && !IsBlowingAway();
}

void SpinningTopRacing::OnStageCommonMaterialAcquisition(
    IAcquirableCommonMaterial& stageCommonMaterial) {
  const float before = SizeNow();
  GrowthGain(stageCommonMaterial.Value(), m_Scaler);
  PunchGrowth(before, kPickupSwell);
  PopGain(stageCommonMaterial.Value());
}

bool SpinningTopRacing::IsStageWallBreakAvailable(IBreakableObstacle& wall) {
  // The level must be strictly higher: a top at step 3 breaks a wall of step 2 but not one of step
  // 3.
  const bool available = !IsBlowingAway() && wall.BridgePasser() == BridgePasser() &&
                         CurrentStep() > wall.DestructibleStep();
  // Raised only when strength alone was lacking. A wall of another BridgePasser, or contact during
  // a flight, is refused silently.
  if (!available && !IsBlowingAway() && wall.BridgePasser() == BridgePasser())
    OnBlockedEvent.Raise();
  return available;
}

void SpinningTopRacing::OnStageWallBreakAcquisition(IBreakableObstacle& wall) {
  Vibrate(Vibrator::VibrateType::Medium);
  if (m_Role.feelsFeedback) ImpactFeel::Play(ImpactFeel::kSmash);
  const float before = SizeNow();
  // The cost that GrowthSpend reports goes back into the wall's section as material for this top's
  // bridge.
  GrowthSpend(wall.DestructibleStep(), m_Scaler,
              [&wall, this](int cost) { wall.MaterialRePopInSection(BridgePasser(), cost); });
  PunchGrowth(before, 0.0f);
}

// More than a question: asking about an enemy that is too strong throws the top back, so it must
// be called for real contacts only. The flight check comes first, so a top already in the air is
// not thrown again.
bool SpinningTopRacing::IsStageEnemyBreakAvailable(IBreakableObstacle& enemy) {
  if (IsBlowingAway() || enemy.BridgePasser() != BridgePasser()) return false;
  if (CurrentStep() > enemy.DestructibleStep()) return true;

  // Not strong enough: the enemy throws the top back.
  OnBlockedEvent.Raise();
  const KnockBackData& knockBack = BridgeEnemyKnockBack();
  Vec3 c(0);
  // m_BlowOffPowerData is not set on this path; the knock-back state takes its tilt time from the
  // same KnockBackData instead. Growth is untouched too, so being thrown by an enemy costs no
  // level.
  BlowOff(enemy.ObstacleTransform(), knockBack.Power(), c, knockBack.OverrideDirection());
  PlayCollideFeedback(c, EffectAnchor(Anchor(EffectParam::EffectType::SpinningTopCollide)));
  if (m_ObjectTilt) m_ObjectTilt->ReturnTilt();
  if (m_State) m_State->ChangeState(m_Role.enemyKnockBackState);
  return false;
}

void SpinningTopRacing::OnStageEnemyBreakAcquisition(IBreakableObstacle& enemy) {
  Vibrate(Vibrator::VibrateType::Medium);
  if (m_Role.feelsFeedback) ImpactFeel::Play(ImpactFeel::kSmash);
  const float before = SizeNow();
  // Same course as for a wall: growth pays by the enemy's step, and the cost returns as material
  // in the enemy's section.
  GrowthSpend(enemy.DestructibleStep(), m_Scaler,
              [&enemy, this](int cost) { enemy.MaterialRePopInSection(BridgePasser(), cost); });
  PunchGrowth(before, 0.0f);
}

}  // namespace SpinningTop
