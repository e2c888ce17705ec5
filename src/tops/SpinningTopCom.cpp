#include "tops/SpinningTopCom.h"

#include <algorithm>
#include <cmath>

#include "acquirers/IStageRoute.h"
#include "engine/core/SceneObject.h"
#include "motion/ObjectTilt.h"
#include "settings/StepDataTable.h"
#include "tops/SpinningTopComParam.h"
#include "ui/Texts.h"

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
const SpinningTopComParam kNoParam;

RacerRole ComRole() {
  RacerRole role;
  role.fightState = Key(State::SpinningTopFight);
  role.enemyKnockBackState = Key(State::EnemyFight);
  role.levelUpEffect = EffectParam::EffectType::SpinningTopComLevelUp;
  // The player's top plays the sparks and the sound of an equal contact.
  role.playsEqualFightFeedback = false;
  role.levelTextFirst = false;
  role.labelWord = "";
  // Named like the player's top, on a line of its own.
  role.labelCaption = ui::Texts::Get("label.rival");
  // No move time: the label sticks to its anchor.
  role.labelMoveTime = 0;
  role.labelPinsToEdge = true;
  return role;
}
}  // namespace

SpinningTopCom::SpinningTopCom() : SpinningTopRacing(ComRole()) {}

void SpinningTopCom::_Init() {
  // Where it stands now, so a first frame without a physics step reads no movement (and no lean).
  m_BeforePos = GetTransform().Position();
  // Without authored parameters a default set is used, so Move and the fight states can read
  // m_ComParam without a check once this has run.
  if (!m_ComParam) m_ComParam = std::make_shared<SpinningTopComParam>(kNoParam);
  // The base gets a raw pointer, so m_ComParam must keep this object alive for as long as the base
  // uses it.
  SetBaseParam(m_ComParam.get());

  RacingInit(
      {
          {Key(State::None), nullptr},
          {Key(State::Init), [this] { return InitState(); }},
          {Key(State::Wait), [this] { return WaitState(); }},
          {Key(State::MaterialGather), [this] { return MaterialGatherState(); }},
          {Key(State::SpinningTopFight), [this] { return SpinningTopFightState(); }},
          {Key(State::EnemyFight), [this] { return EnemyFightState(); }},
          {Key(State::MoveBridgeStartPoint), [this] { return MoveBridgeStartPointState(); }},
          {Key(State::MoveBridgeEndPoint), [this] { return MoveBridgeEndPointState(); }},
          {Key(State::Goal), [this] { return GoalState(); }},
      },
      Key(State::Init));
}

const KnockBackData& SpinningTopCom::BridgeEnemyKnockBack() const {
  return m_ComParam->BridgeEnemyKnockBackData();
}

void SpinningTopCom::SetActive(bool isActive) {
  SetIsActive(isActive);
  // With 0 seconds this sets up the catch-up record and notes where both tops stand, without
  // moving the clock. A later activation finds the record started and keeps its times.
  if (isActive) TrackSectionStarts(0);
}

void SpinningTopCom::OnPutBack() {
  ClearTargets();
  m_IsMaterialGetting = false;
  m_BeforePos = GetTransform().Position();
  if (m_ObjectTilt) m_ObjectTilt->ForceTilt(Vec3(0));
  Control().drive = false;  // put back at rest, not driven toward the old place's target
  // Gathering decides afresh whether it is strong enough for its bridge.
  if (m_State) m_State->ChangeState(Key(State::MaterialGather));
}

void SpinningTopCom::_Update() {
  if (!m_State) return;
  if (IsActive()) TrackSectionStarts(GetWorld().GetTime().DeltaTime());
  // A state that does not move this frame leaves the body to the physics.
  Control().drive = false;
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
  // The state machine asks once a frame: the body is pushed at the first step after it, and a
  // second step of a slow frame leaves it to the physics (a throw it took stays a throw).
  DriveByControl();
  Control().drive = false;
}

// --- route -------------------------------------------------------------------------------------

IStageSectionRoute* SpinningTopCom::CurrentSection() const {
  IStageRoute* stage = Stage();
  return stage ? stage->Section(m_CurrentSectionNum) : nullptr;
}

std::optional<Vec3> SpinningTopCom::MaterialTarget() const {
  IStageSectionRoute* section = CurrentSection();
  return section ? section->GetRandomMaterialPos(kCom1) : std::nullopt;
}

std::optional<Vec3> SpinningTopCom::BridgeStart() const {
  IStageSectionRoute* section = CurrentSection();
  return section ? section->GetBridgeStartPoint(kCom1) : std::nullopt;
}

std::optional<Vec3> SpinningTopCom::BridgeEnd() const {
  IStageSectionRoute* section = CurrentSection();
  const std::optional<Vec3> s = BridgeStart();
  if (!section || !s) return std::nullopt;
  // Bridges run along +z: a start at z 40 and a length of 12 put the end at z 52.
  return Vec3(s->x, s->y, s->z + section->GetBridgeLength(kCom1));
}

// The way out of a section without a bridge of its own. It aims beyond the next section's entry
// rather than at it, so that the top has crossed the start when it arrives; after the last section
// it is the goal.
std::optional<Vec3> SpinningTopCom::SectionExit() const {
  IStageRoute* stage = Stage();
  if (!stage || !CurrentSection()) return std::nullopt;
  if (IStageSectionRoute* next = stage->Section(m_CurrentSectionNum + 1)) {
    const Vec3 p = next->EntryPoint();
    return Vec3(p.x, p.y, p.z + kBridgeMargin);
  }
  return stage->GoalPoint();
}

// The step the top wants before it leaves for its bridge. The authored MaxNumOfMaterial is
// compared as a step here, not as an amount of materials. The lead obstacle's step counts plus
// one: authored 3 and an obstacle at 4 give 5, and with no obstacle it stays 3.
int SpinningTopCom::RequiredStep() const {
  int required = m_ComParam ? m_ComParam->MaxNumOfMaterial() : 0;
  if (IStageSectionRoute* section = CurrentSection())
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
  const float scale = PaceScale();
  const float speed = m_ComParam->MoveSpeed() * scale;
  RacerControl& control = Control();
  control.drive = true;
  control.move = Vec3(speed * dir.x, 0, speed * dir.z);
  control.maxMoveSpeed = m_ComParam->MaxMoveSpeed() * scale;
  if (m_MoveDebug) m_MoveDebug->SetPosition(target);
}

// --- catch-up ----------------------------------------------------------------------------------

void SpinningTopCom::SetCatchUp(float strength, float easeStrength, float range,
                                SpinningTopBase* rival) {
  m_CatchUp.Configure(strength, easeStrength, range);
  m_CatchUpRival = rival;
}

void SpinningTopCom::TrackSectionStarts(float dt) {
  IStageRoute* stage = Stage();
  const SpinningTopBase* rival = m_CatchUpRival.Get();
  if (!m_CatchUp.Enabled() || !stage || !rival) return;
  // Begun once per record: another Start would wipe the times already taken.
  if (!m_CatchUp.Started()) m_CatchUp.Start(stage->SectionCount());
  // From the last section start reached on: the course runs along +z.
  auto sectionAt = [stage](const SpinningTopBase& top, int from) {
    const float z = top.GetTransform().Position().z;
    int section = from;
    // Counts upward only, so a top thrown back over a section start keeps its section. With starts
    // at z 0, 50 and 100, a top at z 120 goes from section 0 to 2 in one call.
    while (const IStageSectionRoute* next = stage->Section(section + 1)) {
      if (z < next->EntryPoint().z) break;
      ++section;
    }
    return section;
  };
  m_CatchUp.Advance(dt, sectionAt(*this, m_CatchUp.ComSection()),
                    sectionAt(*rival, m_CatchUp.PlayerSection()));
}

float SpinningTopCom::PaceScale() const {
  // Unauthored stages keep exactly the stage's pace.
  if (!m_CatchUp.Enabled()) return m_MoveSpeedScale;
  return m_MoveSpeedScale * m_CatchUp.Scale();
}

bool SpinningTopCom::IsArrived(const Vec3& target) const {
  // The floor is 0 for any distance below 1, so 0.99 has arrived and 1.0 has not. Height counts in
  // the distance too.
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
  // At the table's highest level there is nothing left to grow to. The top then leaves even if
  // RequiredStep is higher, or it would gather without end. Without a table RequiredStep alone
  // decides.
  const bool atTop = steps && CurrentStep() >= steps->MaxLevel();
  // Strong enough for what stands on its bridge: off to the bridge.
  if (atTop || CurrentStep() >= RequiredStep()) {
    m_MaterialPos.reset();
    return Key(State::MoveBridgeStartPoint);
  }
  // Any pick-up, even one made on the way, calls for a new target, since the old one may be the
  // material just taken.
  if (!m_MaterialPos || m_IsMaterialGetting || IsArrived(*m_MaterialPos)) {
    m_MaterialPos = MaterialTarget();
    m_IsMaterialGetting = false;
    // Nothing left to gather: it goes on to the bridge even if it is still too weak.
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
    // Cleared on arrival, because the next section has its own start point and a kept one would
    // send the top back here.
    m_BridgeStartPos.reset();
    const StepDataTable* steps = StepDataTable::Instance();
    // Turns back to gather only if there is a level left to grow to, the step falls short and a
    // material is there to fetch. Without the last test this state and MaterialGatherState would
    // hand over to each other endlessly once the section is empty.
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
    // With neither a bridge end nor an exit there is nowhere to drive, so the race ends for this
    // top.
    if (!m_BridgeEndPos) return Key(State::Goal);
  }
  if (IsArrived(*m_BridgeEndPos)) {
    m_BridgeEndPos.reset();
    IStageRoute* stage = Stage();
    const int count = stage ? stage->SectionCount() : 0;
    // With 3 sections the last index is 2: 2 + 1 < 3 fails and the top goes to the goal state.
    // Raising the number switches CurrentSection, and with it all the target helpers, to the next
    // section.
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
  // Returns its own key, so the top stays here unless the state is changed from outside.
  return Key(State::Goal);
}

int SpinningTopCom::SpinningTopFightState() {
  if (BlowOffFlying(m_BlowOffPowerData.TiltReturnTime)) return Key(State::SpinningTopFight);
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
  if (BlowOffFlying(m_ComParam->BridgeEnemyKnockBackData().TiltReturnTime()))
    return Key(State::EnemyFight);
  ClearTargets();
  // Thrown back by an enemy, it returns to the point before its bridge, where the strength check
  // decides between gathering more and trying again.
  return Key(State::MoveBridgeStartPoint);
}

// --- fights and pick-ups -----------------------------------------------------------------------

void SpinningTopCom::OnFight(SpinningTopFightArea& other) {
  if (!m_State) return;
  const State current = static_cast<State>(m_State->CurrentState());
  // One contact is dealt with at a time: a new one is ignored until the throw from the last has
  // ended.
  if (current == State::SpinningTopFight || current == State::EnemyFight) return;
  SpinningTopRacing::OnFight(other);
}

void SpinningTopCom::OnStageMaterialAcquisition(IAcquirableMaterial& stageMaterial) {
  SpinningTopRacing::OnStageMaterialAcquisition(stageMaterial);
  // Read by MaterialGatherState, which then picks another target and clears the flag.
  m_IsMaterialGetting = true;
}

void SpinningTopCom::OnStageCommonMaterialAcquisition(
    IAcquirableCommonMaterial& stageCommonMaterial) {
  SpinningTopRacing::OnStageCommonMaterialAcquisition(stageCommonMaterial);
  m_IsMaterialGetting = true;
}

// More than a query: a refusal can also change the state. While the top is being blown away it
// says no and leaves the state alone, so the fight state can finish. Otherwise an unbreakable wall
// sends it back if it was crossing, or if its previous state was not already MoveBridgeStartPoint.
bool SpinningTopCom::IsStageWallBreakAvailable(IBreakableObstacle& wall) {
  if (IsBlowingAway()) return false;
  if (SpinningTopRacing::IsStageWallBreakAvailable(wall)) return true;
  // A wall it cannot break sends it back to the point before its bridge.
  if (m_State && (m_State->BeforeState() != Key(State::MoveBridgeStartPoint) ||
                  m_CurrentActionState == State::MoveBridgeEndPoint))
    m_State->ChangeState(Key(State::MoveBridgeStartPoint));
  return false;
}

}  // namespace SpinningTop
