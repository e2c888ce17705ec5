/*
 * Builds a race from its settings: Create places the two tops, lays the sections end to end, puts
 * the goal behind the last one and finally sizes the material pools from what was built. The tops
 * are registered by racer in one map, filled before the sections are created, and the sections
 * hold a pointer to that map, so it must live as long as they do. The other methods answer
 * questions about the finished course or switch the tops on and off together.
 */
#include "course/Stage.h"

#include <algorithm>
#include <climits>

#include "course/StageCommonMaterial.h"
#include "course/StageMaterialGenerator.h"
#include "course/StageMaterialManager.h"
#include "course/StageSection.h"
#include "course/StageSectionGoal.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "tops/SpinningTopBase.h"

#include "settings/StepDataTable.h"
#include "tops/SpinningTopCom.h"
#include "tops/SpinningTopGrowth.h"
#include "tops/SpinningTopPlayer.h"

namespace {
// Instantiates a top's template under the stage and offsets it into place. The racer map takes
// any top; Player and Com1 are the racers' own classes when the templates carry them.
SpinningTop::SpinningTopBase* PlaceTop(const std::string& templatePath, const engine::Vec3& offset,
                                       engine::Transform& parent) {
  engine::SceneObject* object = engine::Templates::Instantiate(templatePath, &parent);
  if (!object) return nullptr;
  object->GetTransform().Translate(offset);
  auto* top = object->GetComponent<SpinningTop::SpinningTopBase>();
  // The object stays in the scene even so; the caller gets null and leaves that racer out of the
  // map.
  if (!top) engine::log::Error("Template {0}: no top on its root", templatePath);
  return top;
}

void MoveToZ(engine::Transform& t, float z) {
  const engine::Vec3 p = t.Position();
  t.SetPosition({p.x, p.y, z});
}
}  // namespace

void Stage::Create(const StageSettings::StageSettingsData& stageSettingsData) {
  m_StageSettingsData = stageSettingsData;

  SpinningTop::SpinningTopBase* player =
      PlaceTop(m_StageSettingsData.PlayerData().PlayerTemplate(),
               m_StageSettingsData.PlayerData().InstancePosOffset(), GetTransform());
  // The cast gives null for a top of another class, but such a top is still initialised and
  // entered in the map through its base pointer.
  m_Player = dynamic_cast<SpinningTop::SpinningTopPlayer*>(player);
  if (player) {
    player->Init(this);
    m_SpinningTopDic.emplace(BridgePasser::Player, player);
  }
  SpinningTop::SpinningTopBase* com =
      PlaceTop(m_StageSettingsData.Com1Data().ComTemplate(),
               m_StageSettingsData.Com1Data().InstancePosOffset(), GetTransform());
  m_Com1 = dynamic_cast<SpinningTop::SpinningTopCom*>(com);
  // These settings belong to SpinningTopCom alone and go in before Init runs. The player is passed
  // on as it is, so it is null when its template gave no top.
  if (m_Com1) {
    const StageSettings::ComData& c = m_StageSettingsData.Com1Data();
    m_Com1->SetMoveSpeedScale(c.MoveSpeedScale());
    m_Com1->SetCatchUp(c.CatchUpStrength(), c.CatchUpEaseStrength(), c.CatchUpRange(), player);
  }
  if (com) {
    com->Init(this);
    m_SpinningTopDic.emplace(BridgePasser::Com1, com);
  }

  // Sections already in the list are replaced, and the list is emptied straight away so that it
  // keeps no pointer to them.
  for (StageSection* section : m_StageSectionList) GetWorld().Destroy(&section->Owner());
  m_StageSectionList.clear();

  // Each section starts exactly where the previous one ends.
  float z = 0;
  const auto& sections = m_StageSettingsData.SectionDataList();
  for (size_t i = 0; i < sections.size(); ++i) {
    engine::SceneObject* object =
        engine::Templates::Instantiate(m_StageSectionTemplate, &GetTransform());
    auto* section = object ? object->GetComponent<StageSection>() : nullptr;
    if (!section) {
      // A failed section leaves no gap in the course: z has not moved, so the next one takes its
      // place.
      if (object) GetWorld().Destroy(object);
      continue;
    }
    // Moved into place before Create, which is handed no start position and whose result is used
    // as a world z: a section that returns 30 puts the next one, or the goal, at z 30.
    MoveToZ(object->GetTransform(), z);
    section->SetStage(this);
    section->SetSpinningTops(&m_SpinningTopDic);
    z = section->Create(sections[i], i == 0);
    m_StageSectionList.push_back(section);
  }

  engine::SceneObject* goal =
      engine::Templates::Instantiate(m_StageSectionGoalTemplate, &GetTransform());
  if (goal) {
    m_StageSectionGoal = goal->GetComponent<::StageSectionGoal>();
    // The goal object is placed even when it carries no StageSectionGoal; GoalPoint then returns
    // nullopt.
    MoveToZ(goal->GetTransform(), z);
  }
  // Comes last because it adds up the generators of the sections just built.
  PrepareMaterialPools();
}

void Stage::PrepareMaterialPools() {
  StageMaterialManager* manager = StageMaterialManager::Instance();
  if (!manager) return;
  // Racer materials only ever lie on free grid points, so the grids bound how many are out.
  int64_t points = 0;
  for (StageSection* section : m_StageSectionList)
    if (section && section->m_StageMaterialGenerator)
      points += section->m_StageMaterialGenerator->MaxInstanceNum();
  // A lost fight scatters the loser's whole stock, at most that of the highest level.
  const StepDataTable* steps = StepDataTable::Instance();
  const int stock = steps ? SpinningTop::SpinningTopGrowth::CumulativeStock(steps->MaxLevel()) : 0;
  // The sum is kept in 64 bits so that large grids cannot overflow it, then capped to the int that
  // Prepare takes. Three grids of 200 points ask for 600.
  manager->Prepare(static_cast<int>(std::min<int64_t>(points, INT_MAX)), stock);
}

void Stage::SetActiveSpinnings(bool isActive) {
  for (auto& [passer, top] : m_SpinningTopDic)
    if (top) top->SetActive(isActive);
}

IStageSectionRoute* Stage::Section(int index) const {
  // The index counts the sections that were built, so one skipped in Create shifts the later ones
  // down.
  if (index < 0 || index >= SectionCount()) return nullptr;
  return m_StageSectionList[index];
}

std::optional<engine::Vec3> Stage::GoalPoint() const {
  if (!m_StageSectionGoal) return std::nullopt;
  return m_StageSectionGoal->GetTransform().Position();
}

engine::Transform* Stage::TakeCommonMaterial() {
  StageMaterialManager* manager = StageMaterialManager::Instance();
  StageCommonMaterial* material = nullptr;
  // Null covers both a missing manager and a manager with no material to give, so callers have to
  // check.
  if (!manager || !manager->TryGetCommonMaterial(material) || !material) return nullptr;
  return &material->GetTransform();
}
