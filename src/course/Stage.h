#pragma once
// The course of one race: builds both racing tops, the sections one behind the other along +z,
// and the goal behind the last section, from the stage's settings.
#include <string>
#include <vector>

#include "acquirers/IStageRoute.h"
#include "course/SpinningTopMap.h"
#include "engine/core/Component.h"
#include "framework/GameDefine.h"
#include "settings/StageSettingsData.h"

namespace SpinningTop {
class SpinningTopBase;
class SpinningTopPlayer;
class SpinningTopCom;
}  // namespace SpinningTop
class StageSection;
class StageSectionGoal;

class Stage : public engine::Behaviour, public IStageRoute {
 public:
  using BridgePasser = GameDefine::BridgePasser;

  // Authored.
  std::string m_StageSectionTemplate;
  std::string m_StageSectionGoalTemplate;

  // Built once per scene load; a stage is restarted by reloading the scene.
  void Create(const StageSettings::StageSettingsData& stageSettingsData);
  // Starts or stops the racing of every top, the player's first.
  void SetActiveSpinnings(bool isActive);

  // In course order; index 0 is the start section.
  const std::vector<StageSection*>& StageSectionList() const { return m_StageSectionList; }
  ::StageSectionGoal* StageSectionGoal() const { return m_StageSectionGoal; }
  const SpinningTopMap& SpinningTopDic() const { return m_SpinningTopDic; }
  SpinningTop::SpinningTopPlayer* Player() const { return m_Player; }
  SpinningTop::SpinningTopCom* Com1() const { return m_Com1; }
  const StageSettings::StageSettingsData& StageSettingsData() const { return m_StageSettingsData; }

  int SectionCount() const override { return static_cast<int>(m_StageSectionList.size()); }
  IStageSectionRoute* Section(int index) const override;
  std::optional<engine::Vec3> GoalPoint() const override;
  engine::Transform* TakeCommonMaterial() override;

 private:
  // Room in the material pools for the most a race can have out at once.
  void PrepareMaterialPools();

  std::vector<StageSection*> m_StageSectionList;
  SpinningTopMap m_SpinningTopDic;
  ::StageSectionGoal* m_StageSectionGoal = nullptr;
  SpinningTop::SpinningTopPlayer* m_Player = nullptr;
  SpinningTop::SpinningTopCom* m_Com1 = nullptr;
  StageSettings::StageSettingsData m_StageSettingsData;
};
