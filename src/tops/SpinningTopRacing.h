#pragma once
// What both racers do the same way: the set-up of their machine, growth, fight area and level
// label; the fight with the other top; the eight acquirer answers; the enemy knock-back; the
// level-up effect and label refresh. Each racer adds its own steering and names, through
// RacerRole, the few places where it differs. Also the small helpers both use: the lean axis, the
// level label's texts and the collision and level-up feedback.
#include <memory>
#include <string>
#include <vector>

#include "acquirers/IStageCommonMaterialAcquirer.h"
#include "acquirers/IStageEnemyBreakAcquirer.h"
#include "acquirers/IStageMaterialAcquirer.h"
#include "acquirers/IStageWallBreakAcquirer.h"
#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "feedback/EffectParam.h"
#include "feedback/Vibrator.h"
#include "framework/StateFuncManager.h"
#include "settings/PowerDataTable.h"
#include "tops/SpinningTopBase.h"
#include "tops/SpinningTopGrowth.h"
#include "ui/UIFollowUpLabel.h"

namespace engine {
class Transform;
}
class ObjectTilt;
class ScalePunch;
class SimpleAnim;

namespace SpinningTop {

class KnockBackData;
class SpinningTopFightArea;
class SpinningTopScaler;

// For a ground direction (x, z) the axis the model leans about: (z, 0, -x) normalised, so that a
// top moving toward +x leans toward +x. (0, 0, 0) when there is no horizontal direction.
engine::Vec3 LeanAxis(const engine::Vec3& direction);

// What a level label shows, copied from the top at each refresh so that the label's text
// functions never reach into a top that may be gone.
struct LevelLabelState {
  int step = 0;
  bool atHighestLevel = false;
  void CopyFrom(const SpinningTopGrowth& growth, int currentStep);
};

// "Lv.N" that turns large and red with a white outline once the top has no next level.
UIFollowUpLabel::TextSettingsData LevelText(std::shared_ptr<const LevelLabelState> state);
// A text that always shows `text` in the label's defaults.
UIFollowUpLabel::TextSettingsData PlainText(std::string text);

// The sparks of two tops meeting, at the midpoint's ground position and the anchor's height,
// and the collision sound.
void PlayCollideFeedback(const engine::Vec3& centralPoint, const engine::Transform* heightAnchor);
// The level-up rings at the anchor, riding on the top and sized with it.
void PlayLevelUpEffect(int effectType, const engine::Transform* anchor, engine::Transform& top,
                       const SpinningTopScaler* scaler);
// Puts the free pooled effects of `effectType` under `top` ahead of its level-ups. They stay
// there once played anyway; taken at set-up, a level-up in the race no longer has to grow the
// top's list of children.
void AdoptLevelUpEffects(EffectParam::EffectType effectType, engine::Transform& top);

// Where one racer differs from the other in the shared parts.
struct RacerRole {
  int fightState = 0;           // the state a fight with the other top switches to
  int enemyKnockBackState = 0;  // the state an enemy's knock-back switches to
  EffectParam::EffectType levelUpEffect = EffectParam::EffectType::None;
  // With equal levels only one of the two tops plays the contact's sparks and sound.
  bool playsEqualFightFeedback = false;
  // The label's two texts: the level and a fixed word, in this order or the other.
  bool levelTextFirst = true;
  std::string labelWord;
  // A name line under the label's texts, for a racer whose word is empty.
  std::string labelCaption;
  float labelMoveTime = 0;
  // Out of sight, the label becomes a marker on the screen's edge, pointing at the top.
  bool labelPinsToEdge = false;
  // The player's own top: its level-ups sound, and level-ups, smashes and lost fights vibrate.
  bool feelsFeedback = false;
};

class SpinningTopRacing : public SpinningTopBase,
                          public SpinningTopGrowth,
                          public IStageMaterialAcquirer,
                          public IStageCommonMaterialAcquirer,
                          public IStageWallBreakAcquirer,
                          public IStageEnemyBreakAcquirer {
 public:
  // Authored.
  SpinningTopScaler* m_Scaler = nullptr;
  engine::Transform* m_LevelLabelPoint = nullptr;
  // A child, gone before the top's OnDestroy unsubscribes from it.
  engine::Ref<SpinningTopFightArea> m_FightArea;
  // Indexed by EffectParam::EffectType: 3 gives the collision sparks' height, 4 the player's and
  // 5 the computer's level-up place.
  std::vector<engine::Transform*> m_EffectInstancePosList;
  ObjectTilt* m_ObjectTilt = nullptr;
  // A look only: played from its default clip on every level-up.
  engine::Ref<SimpleAnim> m_LevelUpAnim;
  // A look only: the model springs from its old size into a new one, and swells a little at
  // each pickup.
  engine::Ref<ScalePunch> m_GrowthPunch;

  int CurrentStep() const override { return m_CurrentStep; }
  UIFollowUpLabel* UiLevelLabel() const { return m_UiLevelLabel.Get(); }

  // A wall or an enemy on the top's way was too strong to smash (raised at every such contact).
  engine::Event<> OnBlockedEvent;
  // The top lost a fight with the other top and fell back to the first level.
  engine::Event<> OnFightLostEvent;

  bool IsStageMaterialAvailable(IAcquirableMaterial& stageMaterial) override;
  void OnStageMaterialAcquisition(IAcquirableMaterial& stageMaterial) override;
  bool IsStageCommonMaterialAvailable(IAcquirableCommonMaterial& stageCommonMaterial) override;
  void OnStageCommonMaterialAcquisition(IAcquirableCommonMaterial& stageCommonMaterial) override;
  bool IsStageWallBreakAvailable(IBreakableObstacle& wall) override;
  void OnStageWallBreakAcquisition(IBreakableObstacle& wall) override;
  bool IsStageEnemyBreakAvailable(IBreakableObstacle& enemy) override;
  void OnStageEnemyBreakAcquisition(IBreakableObstacle& enemy) override;

 protected:
  explicit SpinningTopRacing(RacerRole role) : m_Role(std::move(role)) {}

  void SetCurrentStep(int step) override { m_CurrentStep = step; }
  void OnDestroy() override;
  void OnGrowthLevelUp() override;
  void RefreshLevelLabel() override;

  // The set-up after the racer's own first step: the machine from `table` in `initState`,
  // growth, the fight area, the level label, the spin.
  void RacingInit(StateFuncManager<int>::StateTable table, int initState);
  // The fight with the other top's area; the computer first looks at its own state.
  virtual void OnFight(SpinningTopFightArea& other);
  // How hard an enemy on its bridge throws it back.
  virtual const KnockBackData& BridgeEnemyKnockBack() const = 0;

  bool IsFirstFrame() const;
  // Shared by the blow-off states: true while still flying; on the first frame the model leans
  // away from what it was thrown off and eases back upright over `tiltReturnTime`.
  bool BlowOffFlying(float tiltReturnTime);
  engine::Transform* EffectAnchor(size_t index) const;

  engine::Ref<UIFollowUpLabel> m_UiLevelLabel;
  PowerDataTable::Data m_BlowOffPowerData;
  std::unique_ptr<StateFuncManager<int>> m_State;

 private:
  void TakeLevelLabel();
  void Vibrate(Vibrator::VibrateType type) const;
  float SizeNow() const;
  // After a change of the growth state that started at size `before`.
  void PunchGrowth(float before, float bump);
  // The player's own top: the gained amount pops up over it.
  void PopGain(int amount) const;
  // After a lost fight: the lost stock again in every section, and common materials around `c`.
  void ScatterLostMaterials(const engine::Vec3& c);

  const RacerRole m_Role;
  std::shared_ptr<LevelLabelState> m_LabelState;
  engine::EventHandle m_FightHandle = 0;
};

}  // namespace SpinningTop
