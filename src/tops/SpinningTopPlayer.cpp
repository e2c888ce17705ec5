#include "tops/SpinningTopPlayer.h"

#include <algorithm>

#include "course/Enemy.h"
#include "course/Stage.h"
#include "course/StageCommonMaterial.h"
#include "course/StageMaterial.h"
#include "course/StageMaterialManager.h"
#include "course/StageSection.h"
#include "course/Wall.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "feedback/EffectParam.h"
#include "input/TouchController.h"
#include "motion/ObjectTilt.h"
#include "tops/SpinningTopFightArea.h"
#include "tops/SpinningTopPlayerParam.h"
#include "tops/SpinningTopRacing.h"
#include "tops/SpinningTopScaler.h"
#include "ui/UIFollowUpLabel.h"
#include "ui/UIFollowUpLabelManager.h"

namespace SpinningTop {

using engine::Vec3;
using State = SpinningTopPlayer::ActionState;

namespace {
constexpr int Key(State s) {
  return static_cast<int>(s);
}
// Scattered common materials land within this distance of the collision, on x and on z.
constexpr float kScatterRange = 3;
const SpinningTopPlayerParam kNoParam;
}  // namespace

void SpinningTopPlayer::_Init() {
  m_Move = Vec3(0);
  if (!m_PlayerParam) m_PlayerParam = std::make_shared<SpinningTopPlayerParam>(kNoParam);
  SetBaseParam(m_PlayerParam.get());

  StateFuncManager<int>::StateTable table{
      {Key(State::None), nullptr},
      {Key(State::Init), [this] { return InitState(); }},
      {Key(State::Wait), [this] { return WaitState(); }},
      {Key(State::Move), [this] { return MoveState(); }},
      {Key(State::SpinningTopBlowOff), [this] { return SpinningTopBlowOffState(); }},
      {Key(State::EnemyBlowOff), [this] { return EnemyBlowOffState(); }},
  };
  m_State = std::make_unique<StateFuncManager<int>>(Key(State::None), std::move(table));
  m_State->ChangeState(Key(State::Init));

  GrowthStart(m_Scaler);

  if (m_FightArea) {
    m_FightArea->Init(this);
    m_FightAreaRef.Reset(m_FightArea);
    m_FightHandle =
        m_FightArea->OnFightEvent.Add([this](SpinningTopFightArea& other) { OnFight(other); });
  }

  TakeLevelLabel();
  IsRotateActive = true;
}

void SpinningTopPlayer::TakeLevelLabel() {
  UIFollowUpLabelManager* manager = UIFollowUpLabelManager::Instance();
  UIFollowUpLabel* label = nullptr;
  if (!manager || !manager->TryGetLabel(label) || !label) return;
  m_UiLevelLabel.Reset(label);
  m_LabelState = std::make_shared<LevelLabelState>();
  m_LabelState->CopyFrom(*this, m_CurrentStep);
  std::vector<UIFollowUpLabel::TextSettingsData> texts;
  texts.push_back(LevelText(m_LabelState));
  texts.push_back(PlainText("Player"));
  label->Init(manager->Camera(), m_LevelLabelPoint, std::move(texts), 0.1f);
  label->SetIsFollowUpActive(true);
}

void SpinningTopPlayer::OnDestroy() {
  if (SpinningTopFightArea* area = m_FightAreaRef.Get()) area->OnFightEvent.Remove(m_FightHandle);
  m_FightAreaRef.Reset();
}

void SpinningTopPlayer::SetActive(bool isActive) {
  SetIsActive(isActive);
  if (!isActive && m_State) m_State->ChangeState(Key(State::Wait));
}

void SpinningTopPlayer::_Update() {
  if (auto* touch = Common::TouchManagment::TouchController::Instance()) {
    const engine::Vec2 s = touch->GetSwipeDirection();
    m_MoveDirection = Vec3(s.x, s.y, 0);
  } else {
    m_MoveDirection = Vec3(0);
  }
  if (!m_State) return;
  m_State->Update();
  m_CurrentActionState = static_cast<State>(m_State->CurrentState());
}

void SpinningTopPlayer::_FixedUpdate() {
  // A throw arriving in one physics step must not be driven away by the next step of the same
  // frame, before the state copy has caught up: a top flying off is never driven.
  if (!IsActive() || IsBlowingAway() || m_CurrentActionState == State::SpinningTopBlowOff ||
      m_CurrentActionState == State::EnemyBlowOff)
    return;
  SetMove(m_Move, m_PlayerParam->MaxMoveSpeed());
}

bool SpinningTopPlayer::IsFirstFrame() const {
  return m_State->BeforeFrameState() != m_State->CurrentState();
}

int SpinningTopPlayer::InitState() {
  return Key(State::Wait);
}

int SpinningTopPlayer::WaitState() {
  const bool steering = m_MoveDirection != Vec3(0);
  if (IsActive() && steering) {
    if (m_ObjectTilt) m_ObjectTilt->StartTilt(LeanAxis({m_MoveDirection.x, 0, m_MoveDirection.y}));
    return Key(State::Move);
  }
  if (m_ObjectTilt) m_ObjectTilt->ForceTilt(Vec3(0));
  return Key(State::Wait);
}

int SpinningTopPlayer::MoveState() {
  if (m_MoveDirection == Vec3(0)) {
    if (m_ObjectTilt) m_ObjectTilt->ReturnTilt();
    m_Move = Vec3(0);
    return Key(State::Wait);
  }
  // After the first lean has eased in, the lean follows the steering at once.
  if (m_ObjectTilt && !m_ObjectTilt->IsTilting())
    m_ObjectTilt->ForceTilt(LeanAxis({m_MoveDirection.x, 0, m_MoveDirection.y}));

  const SpinningTopPlayerParam& p = *m_PlayerParam;
  const float length = glm::length(m_MoveDirection);
  const Vec3 n = m_MoveDirection / length;
  // Without an authored range any drag is full input (no division by zero).
  const float k = p.InputRangeMax() > 0 ? std::clamp(length / p.InputRangeMax(), 0.0f, 1.0f) : 1;
  const float speed = p.MoveSpeed() * k * p.MoveForceMultiplier();
  m_Move = Vec3(speed * n.x, 0, speed * n.y);
  return Key(State::Move);
}

int SpinningTopPlayer::BlowOffState(State self, float tiltReturnTime) {
  m_Move = Vec3(0);
  if (!IsBlowingAway()) return Key(State::Wait);
  if (!IsFirstFrame()) return Key(self);
  if (m_ObjectTilt) {
    if (engine::Transform* target = BlowOffTarget())
      m_ObjectTilt->ForceTilt(LeanAxis(target->Position() - GetTransform().Position()));
    m_ObjectTilt->ReturnTilt(tiltReturnTime);
  }
  return Key(self);
}

int SpinningTopPlayer::SpinningTopBlowOffState() {
  return BlowOffState(State::SpinningTopBlowOff, m_BlowOffPowerData.TiltReturnTime);
}

int SpinningTopPlayer::EnemyBlowOffState() {
  return BlowOffState(State::EnemyBlowOff,
                      m_PlayerParam->BridgeEnemyKnockBackData().TiltReturnTime());
}

engine::Transform* SpinningTopPlayer::EffectAnchor(size_t index) const {
  return index < m_EffectInstancePosList.size() ? m_EffectInstancePosList[index] : nullptr;
}

void SpinningTopPlayer::OnFight(SpinningTopFightArea& other) {
  SpinningTopBase* o = other.SpinningTop();
  const PowerDataTable* powers = PowerDataTable::Instance();
  if (!o || !powers) return;
  const int own = CurrentStep();
  const int theirs = o->CurrentStep();
  const PowerDataTable::Data* row = nullptr;
  if (!powers->TryGetDataFromLevel(theirs, row)) return;
  m_BlowOffPowerData = *row;

  Vec3 c(0);
  engine::Transform* collideAnchor =
      EffectAnchor(static_cast<size_t>(EffectParam::EffectType::SpinningTopCollide));
  if (own == theirs) {
    BlowOff(o->GetTransform(), row->Power, c);
    PlayCollideFeedback(c, collideAnchor);
  } else if (own < theirs) {
    BlowOff(o->GetTransform(), row->Power, c, Vec3(0, 1, 0));
    GrowthFallBackLevel(m_Scaler);
    if (::Stage* stage = Stage())
      for (StageSection* section : stage->StageSectionList())
        if (section) section->MaterialRePop(BridgePasser(), TotalMaterialNum());
    if (TotalMaterialNum() > 0) {
      StageMaterialManager* manager = StageMaterialManager::Instance();
      const float y = GetTransform().Position().y;
      for (int placed = 0; manager && placed < TotalMaterialNum(); ++placed) {
        StageCommonMaterial* material = nullptr;
        if (!manager->TryGetCommonMaterial(material) || !material) break;
        const float r1 = engine::Random::Range(-kScatterRange, kScatterRange);
        const float r2 = engine::Random::Range(-kScatterRange, kScatterRange);
        material->GetTransform().SetPosition({c.x + r1, y, c.z + r2});
      }
    }
    GrowthFallBackStock();
  } else {
    BlowOff(o->GetTransform(), row->Power, c, Vec3(0, 1, 0));
    PlayCollideFeedback(c, collideAnchor);
  }
  if (m_ObjectTilt) m_ObjectTilt->ReturnTilt();
  m_State->ChangeState(Key(State::SpinningTopBlowOff));
}

void SpinningTopPlayer::OnGrowthLevelUp() {
  PlayLevelUpEffect(
      static_cast<int>(EffectParam::EffectType::SpinningTopPlayerLevelUp),
      EffectAnchor(static_cast<size_t>(EffectParam::EffectType::SpinningTopPlayerLevelUp)),
      GetTransform(), m_Scaler);
}

void SpinningTopPlayer::RefreshLevelLabel() {
  UIFollowUpLabel* label = m_UiLevelLabel.Get();
  if (!label || !m_LabelState) return;
  m_LabelState->CopyFrom(*this, m_CurrentStep);
  label->UpdateValue();
}

bool SpinningTopPlayer::IsStageMaterialAvailable(StageMaterial& stageMaterial) {
  return HasNextStep() && !IsBlowingAway() && stageMaterial.BridgePasser() == BridgePasser();
}

void SpinningTopPlayer::OnStageMaterialAcquisition(StageMaterial& stageMaterial) {
  GrowthGain(stageMaterial.Value(), m_Scaler);
}

bool SpinningTopPlayer::IsStageCommonMaterialAvailable(StageCommonMaterial&) {
  return HasNextStep() && !IsBlowingAway();
}

void SpinningTopPlayer::OnStageCommonMaterialAcquisition(StageCommonMaterial& stageCommonMaterial) {
  GrowthGain(stageCommonMaterial.Value(), m_Scaler);
}

bool SpinningTopPlayer::IsStageWallBreakAvailable(Wall& wall) {
  return !IsBlowingAway() && wall.BridgePasser() == BridgePasser() &&
         CurrentStep() > wall.DestructibleStep();
}

void SpinningTopPlayer::OnStageWallBreakAcquisition(Wall& wall) {
  GrowthSpend(wall.DestructibleStep(), m_Scaler, [&wall, this](int cost) {
    if (StageSection* section = wall.StageSection()) section->MaterialRePop(BridgePasser(), cost);
  });
}

bool SpinningTopPlayer::IsStageEnemyBreakAvailable(Enemy& enemy) {
  if (IsBlowingAway() || enemy.BridgePasser() != BridgePasser()) return false;
  if (CurrentStep() > enemy.DestructibleStep()) return true;

  const KnockBackData& knockBack = m_PlayerParam->BridgeEnemyKnockBackData();
  Vec3 c(0);
  BlowOff(enemy.GetTransform(), knockBack.Power(), c, knockBack.OverrideDirection());
  PlayCollideFeedback(
      c, EffectAnchor(static_cast<size_t>(EffectParam::EffectType::SpinningTopCollide)));
  if (m_ObjectTilt) m_ObjectTilt->ReturnTilt();
  if (m_State) m_State->ChangeState(Key(State::EnemyBlowOff));
  return false;
}

void SpinningTopPlayer::OnStageEnemyBreakAcquisition(Enemy& enemy) {
  GrowthSpend(enemy.DestructibleStep(), m_Scaler, [&enemy, this](int cost) {
    if (StageSection* section = enemy.StageSection()) section->MaterialRePop(BridgePasser(), cost);
  });
}

}  // namespace SpinningTop
