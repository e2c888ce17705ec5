#include "tops/SpinningTopCom.h"

#include <algorithm>
#include <cmath>

#include "course/Enemy.h"
#include "course/Stage.h"
#include "course/StageCommonMaterial.h"
#include "course/StageMaterial.h"
#include "course/StageMaterialManager.h"
#include "course/StageSection.h"
#include "course/StageSectionGoal.h"
#include "course/Wall.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "feedback/EffectParam.h"
#include "motion/ObjectTilt.h"
#include "settings/StepDataTable.h"
#include "tops/SpinningTopComParam.h"
#include "tops/SpinningTopFightArea.h"
#include "tops/SpinningTopRacing.h"
#include "tops/SpinningTopScaler.h"
#include "ui/UIFollowUpLabel.h"
#include "ui/UIFollowUpLabelManager.h"

namespace SpinningTop {

using engine::Vec3;
using State = SpinningTopCom::ActionState;
constexpr GameDefine::BridgePasser kCom1 = GameDefine::BridgePasser::Com1;

namespace {
constexpr int Key(State s) {
  return static_cast<int>(s);
}
// It waits this far before its bridge and aims this far beyond its end.
constexpr float kBridgeMargin = 3;
constexpr float kScatterRange = 3;
const SpinningTopComParam kNoParam;
}  // namespace

void SpinningTopCom::_Init() {
  m_BeforePos = Vec3(0);
  if (!m_ComParam) m_ComParam = std::make_shared<SpinningTopComParam>(kNoParam);
  SetBaseParam(m_ComParam.get());

  StateFuncManager<int>::StateTable table{
      {Key(State::None), nullptr},
      {Key(State::Init), [this] { return InitState(); }},
      {Key(State::Wait), [this] { return WaitState(); }},
      {Key(State::MaterialGather), [this] { return MaterialGatherState(); }},
      {Key(State::SpinningTopFight), [this] { return SpinningTopFightState(); }},
      {Key(State::EnemyFight), [this] { return EnemyFightState(); }},
      {Key(State::MoveBridgeStartPoint), [this] { return MoveBridgeStartPointState(); }},
      {Key(State::MoveBridgeEndPoint), [this] { return MoveBridgeEndPointState(); }},
      {Key(State::Goal), [this] { return GoalState(); }},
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

void SpinningTopCom::TakeLevelLabel() {
  UIFollowUpLabelManager* manager = UIFollowUpLabelManager::Instance();
  UIFollowUpLabel* label = nullptr;
  if (!manager || !manager->TryGetLabel(label) || !label) return;
  m_UiLevelLabel.Reset(label);
  m_LabelState = std::make_shared<LevelLabelState>();
  m_LabelState->CopyFrom(*this, m_CurrentStep);
  std::vector<UIFollowUpLabel::TextSettingsData> texts;
  texts.push_back(PlainText(""));
  texts.push_back(LevelText(m_LabelState));
  // No move time: the label sticks to its anchor.
  label->Init(manager->Camera(), m_LevelLabelPoint, std::move(texts), 0.0f);
  label->SetIsFollowUpActive(true);
}

void SpinningTopCom::OnDestroy() {
  if (SpinningTopFightArea* area = m_FightAreaRef.Get()) area->OnFightEvent.Remove(m_FightHandle);
  m_FightAreaRef.Reset();
}

void SpinningTopCom::SetActive(bool isActive) {
  SetIsActive(isActive);
}

void SpinningTopCom::_Update() {
  if (!m_State) return;
  m_State->Update();
  m_CurrentActionState = static_cast<State>(m_State->CurrentState());
  const bool fighting =
      m_CurrentActionState == State::SpinningTopFight || m_CurrentActionState == State::EnemyFight;
  // The lean follows the actual movement; standing still is upright.
  if (!fighting && m_ObjectTilt && !m_ObjectTilt->IsTilting())
    m_ObjectTilt->ForceTilt(LeanAxis(GetTransform().Position() - m_BeforePos));
}

void SpinningTopCom::_FixedUpdate() {
  m_BeforePos = GetTransform().Position();
}

bool SpinningTopCom::IsFirstFrame() const {
  return m_State->BeforeFrameState() != m_State->CurrentState();
}

// --- route -------------------------------------------------------------------------------------

StageSection* SpinningTopCom::CurrentSection() const {
  ::Stage* stage = Stage();
  if (!stage) return nullptr;
  const auto& sections = stage->StageSectionList();
  if (m_CurrentSectionNum < 0 || m_CurrentSectionNum >= static_cast<int>(sections.size()))
    return nullptr;
  return sections[m_CurrentSectionNum];
}

std::optional<Vec3> SpinningTopCom::MaterialTarget() const {
  StageSection* section = CurrentSection();
  return section ? section->GetRandomMaterialPos(kCom1) : std::nullopt;
}

std::optional<Vec3> SpinningTopCom::BridgeStart() const {
  StageSection* section = CurrentSection();
  return section ? section->GetBridgeStartPoint(kCom1) : std::nullopt;
}

std::optional<Vec3> SpinningTopCom::BridgeEnd() const {
  StageSection* section = CurrentSection();
  const std::optional<Vec3> s = BridgeStart();
  if (!section || !s) return std::nullopt;
  return Vec3(s->x, s->y, s->z + section->GetBridgeLength(kCom1));
}

std::optional<Vec3> SpinningTopCom::SectionExit() const {
  ::Stage* stage = Stage();
  if (!stage || !CurrentSection()) return std::nullopt;
  const auto& sections = stage->StageSectionList();
  const size_t next = static_cast<size_t>(m_CurrentSectionNum) + 1;
  if (next < sections.size() && sections[next]) {
    const Vec3 p = sections[next]->GetTransform().Position();
    return Vec3(p.x, p.y, p.z + kBridgeMargin);
  }
  if (::StageSectionGoal* goal = stage->StageSectionGoal()) return goal->GetTransform().Position();
  return std::nullopt;
}

int SpinningTopCom::RequiredStep() const {
  int required = m_ComParam ? m_ComParam->MaxNumOfMaterial() : 0;
  if (StageSection* section = CurrentSection())
    if (auto lead = section->GetBridgeCurrentLeadObjectDestructibleStep(kCom1))
      required = std::max(required, *lead + 1);
  return required;
}

void SpinningTopCom::ClearTargets() {
  m_MaterialPos.reset();
  m_BridgeStartPos.reset();
  m_BridgeEndPos.reset();
}

void SpinningTopCom::Move(const Vec3& target) {
  Vec3 dir = target - GetTransform().Position();
  const float length = glm::length(dir);
  dir = length > 0 ? dir / length : Vec3(0);
  const float speed = m_ComParam->MoveSpeed();
  SetMove(Vec3(speed * dir.x, 0, speed * dir.z), m_ComParam->MaxMoveSpeed());
  if (m_MoveDebug) m_MoveDebug->SetPosition(target);
}

bool SpinningTopCom::IsArrived(const Vec3& target) const {
  return std::floor(glm::distance(GetTransform().Position(), target)) <= 0;
}

// --- states ------------------------------------------------------------------------------------

int SpinningTopCom::InitState() {
  return Key(State::MaterialGather);
}

int SpinningTopCom::WaitState() {
  return IsActive() ? Key(State::MaterialGather) : Key(State::Wait);
}

int SpinningTopCom::MaterialGatherState() {
  if (!IsActive()) return Key(State::MaterialGather);
  const StepDataTable* steps = StepDataTable::Instance();
  const bool atTop = steps && CurrentStep() >= steps->MaxLevel();
  // Strong enough for what stands on its bridge: off to the bridge.
  if (atTop || CurrentStep() >= RequiredStep()) {
    m_MaterialPos.reset();
    return Key(State::MoveBridgeStartPoint);
  }
  if (!m_MaterialPos || m_IsMaterialGetting || IsArrived(*m_MaterialPos)) {
    m_MaterialPos = MaterialTarget();
    m_IsMaterialGetting = false;
    if (!m_MaterialPos) return Key(State::MoveBridgeStartPoint);
    if (m_ObjectTilt) m_ObjectTilt->StartTilt(LeanAxis(*m_MaterialPos - GetTransform().Position()));
  }
  Move(*m_MaterialPos);
  return Key(State::MaterialGather);
}

int SpinningTopCom::MoveBridgeStartPointState() {
  if (!IsActive()) return Key(State::MoveBridgeStartPoint);
  if (!m_BridgeStartPos) {
    const std::optional<Vec3> s = BridgeStart();
    // No bridge of its own here: straight on to the section's end.
    if (!s) return Key(State::MoveBridgeEndPoint);
    m_BridgeStartPos = Vec3(s->x, s->y, s->z - kBridgeMargin);
  }
  if (IsArrived(*m_BridgeStartPos)) {
    m_BridgeStartPos.reset();
    const StepDataTable* steps = StepDataTable::Instance();
    const bool canGrow = !(steps && CurrentStep() >= steps->MaxLevel()) &&
                         CurrentStep() < RequiredStep() && MaterialTarget().has_value();
    return canGrow ? Key(State::MaterialGather) : Key(State::MoveBridgeEndPoint);
  }
  Move(*m_BridgeStartPos);
  return Key(State::MoveBridgeStartPoint);
}

int SpinningTopCom::MoveBridgeEndPointState() {
  if (!IsActive()) return Key(State::MoveBridgeEndPoint);
  if (!m_BridgeEndPos) {
    if (const std::optional<Vec3> e = BridgeEnd())
      m_BridgeEndPos = Vec3(e->x, e->y, e->z + kBridgeMargin);
    else
      m_BridgeEndPos = SectionExit();
    if (!m_BridgeEndPos) return Key(State::Goal);
  }
  if (IsArrived(*m_BridgeEndPos)) {
    m_BridgeEndPos.reset();
    ::Stage* stage = Stage();
    const int count = stage ? static_cast<int>(stage->StageSectionList().size()) : 0;
    if (m_CurrentSectionNum >= 0 && m_CurrentSectionNum + 1 < count) {
      ++m_CurrentSectionNum;
      return Key(State::MaterialGather);
    }
    return Key(State::Goal);
  }
  Move(*m_BridgeEndPos);
  return Key(State::MoveBridgeEndPoint);
}

int SpinningTopCom::GoalState() {
  return Key(State::Goal);
}

bool SpinningTopCom::FightFlying(float tiltReturnTime) {
  if (!IsBlowingAway()) return false;
  if (IsFirstFrame() && m_ObjectTilt) {
    if (engine::Transform* target = BlowOffTarget())
      m_ObjectTilt->ForceTilt(LeanAxis(target->Position() - GetTransform().Position()));
    m_ObjectTilt->ReturnTilt(tiltReturnTime);
  }
  return true;
}

int SpinningTopCom::SpinningTopFightState() {
  if (FightFlying(m_BlowOffPowerData.TiltReturnTime)) return Key(State::SpinningTopFight);
  ClearTargets();
  // Resume what the fight interrupted, with fresh targets.
  const State before = static_cast<State>(m_State->BeforeState());
  switch (before) {
    case State::None:
    case State::SpinningTopFight:
    case State::EnemyFight:
      return Key(State::MaterialGather);
    default:
      return Key(before);
  }
}

int SpinningTopCom::EnemyFightState() {
  if (FightFlying(m_ComParam->BridgeEnemyKnockBackData().TiltReturnTime()))
    return Key(State::EnemyFight);
  ClearTargets();
  return Key(State::MoveBridgeStartPoint);
}

// --- fights and pick-ups -----------------------------------------------------------------------

engine::Transform* SpinningTopCom::EffectAnchor(size_t index) const {
  return index < m_EffectInstancePosList.size() ? m_EffectInstancePosList[index] : nullptr;
}

void SpinningTopCom::OnFight(SpinningTopFightArea& other) {
  if (!m_State) return;
  const State current = static_cast<State>(m_State->CurrentState());
  if (current == State::SpinningTopFight || current == State::EnemyFight) return;
  SpinningTopBase* o = other.SpinningTop();
  const PowerDataTable* powers = PowerDataTable::Instance();
  if (!o || !powers) return;
  const int own = CurrentStep();
  const int theirs = o->CurrentStep();
  const PowerDataTable::Data* row = nullptr;
  if (!powers->TryGetDataFromLevel(theirs, row)) return;
  m_BlowOffPowerData = *row;

  Vec3 c(0);
  if (own == theirs) {
    // The player's top plays the sparks and the sound of this contact.
    BlowOff(o->GetTransform(), row->Power, c);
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
    PlayCollideFeedback(
        c, EffectAnchor(static_cast<size_t>(EffectParam::EffectType::SpinningTopCollide)));
  }
  if (m_ObjectTilt) m_ObjectTilt->ReturnTilt();
  m_State->ChangeState(Key(State::SpinningTopFight));
}

void SpinningTopCom::OnGrowthLevelUp() {
  PlayLevelUpEffect(
      static_cast<int>(EffectParam::EffectType::SpinningTopComLevelUp),
      EffectAnchor(static_cast<size_t>(EffectParam::EffectType::SpinningTopComLevelUp)),
      GetTransform(), m_Scaler);
}

void SpinningTopCom::RefreshLevelLabel() {
  UIFollowUpLabel* label = m_UiLevelLabel.Get();
  if (!label || !m_LabelState) return;
  m_LabelState->CopyFrom(*this, m_CurrentStep);
  label->UpdateValue();
}

bool SpinningTopCom::IsStageMaterialAvailable(StageMaterial& stageMaterial) {
  return HasNextStep() && !IsBlowingAway() && stageMaterial.BridgePasser() == BridgePasser();
}

void SpinningTopCom::OnStageMaterialAcquisition(StageMaterial& stageMaterial) {
  GrowthGain(stageMaterial.Value(), m_Scaler);
  m_IsMaterialGetting = true;
}

bool SpinningTopCom::IsStageCommonMaterialAvailable(StageCommonMaterial&) {
  return HasNextStep() && !IsBlowingAway();
}

void SpinningTopCom::OnStageCommonMaterialAcquisition(StageCommonMaterial& stageCommonMaterial) {
  GrowthGain(stageCommonMaterial.Value(), m_Scaler);
  m_IsMaterialGetting = true;
}

bool SpinningTopCom::IsStageWallBreakAvailable(Wall& wall) {
  if (IsBlowingAway()) return false;
  if (wall.BridgePasser() == BridgePasser() && CurrentStep() > wall.DestructibleStep()) return true;
  // A wall it cannot break sends it back to the point before its bridge.
  if (m_State && (m_State->BeforeState() != Key(State::MoveBridgeStartPoint) ||
                  m_CurrentActionState == State::MoveBridgeEndPoint))
    m_State->ChangeState(Key(State::MoveBridgeStartPoint));
  return false;
}

void SpinningTopCom::OnStageWallBreakAcquisition(Wall& wall) {
  GrowthSpend(wall.DestructibleStep(), m_Scaler, [&wall, this](int cost) {
    if (StageSection* section = wall.StageSection()) section->MaterialRePop(BridgePasser(), cost);
  });
}

bool SpinningTopCom::IsStageEnemyBreakAvailable(Enemy& enemy) {
  if (IsBlowingAway() || enemy.BridgePasser() != BridgePasser()) return false;
  if (CurrentStep() > enemy.DestructibleStep()) return true;

  const KnockBackData& knockBack = m_ComParam->BridgeEnemyKnockBackData();
  Vec3 c(0);
  BlowOff(enemy.GetTransform(), knockBack.Power(), c, knockBack.OverrideDirection());
  PlayCollideFeedback(
      c, EffectAnchor(static_cast<size_t>(EffectParam::EffectType::SpinningTopCollide)));
  if (m_ObjectTilt) m_ObjectTilt->ReturnTilt();
  if (m_State) m_State->ChangeState(Key(State::EnemyFight));
  return false;
}

void SpinningTopCom::OnStageEnemyBreakAcquisition(Enemy& enemy) {
  GrowthSpend(enemy.DestructibleStep(), m_Scaler, [&enemy, this](int cost) {
    if (StageSection* section = enemy.StageSection()) section->MaterialRePop(BridgePasser(), cost);
  });
}

}  // namespace SpinningTop
