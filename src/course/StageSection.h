#pragma once
// One section of the course: a floor, the bridges leaving it, two collider strips that close it
// except at the bridge openings, and the materials of both racers.
#include <optional>
#include <string>
#include <vector>

#include "acquirers/IStageRoute.h"
#include "course/SpinningTopMap.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "framework/GameDefine.h"
#include "settings/SectionData.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine
class Stage;
class StageBridge;
class StageMaterialGenerator;
class StageSectionColliderGenerator;

class StageSection : public engine::Behaviour, public IStageSectionRoute {
 public:
  using BridgePasser = GameDefine::BridgePasser;

  // Authored.
  std::string m_BridgeTemplate;
  // Its local z scale is the floor's length along the course.
  engine::Transform* m_Floor = nullptr;
  // Stays where authored.
  StageSectionColliderGenerator* m_BridgeStartCollider = nullptr;
  // Moved by Create to the end of the section.
  StageSectionColliderGenerator* m_BridgeEndCollider = nullptr;
  // Active only in the first section of a stage.
  engine::SceneObject* m_StartCollider = nullptr;
  // Slot i takes bridge entry i: the bridge gets the slot's position and forward direction.
  std::vector<engine::Transform*> m_BridgeConnectionPointList;
  StageMaterialGenerator* m_StageMaterialGenerator = nullptr;

  void Init(::Stage* stage) { m_Stage = stage; }
  ::Stage* Stage() const { return m_Stage; }
  void SetStage(::Stage* stage) { m_Stage = stage; }
  // The stage's racers, held by the stage, which outlives its sections.
  void SetSpinningTops(const SpinningTopMap* spinningTops) { m_SpinningTops = spinningTops; }

  // Builds the section and returns the z at which it ends.
  float Create(const StageSettings::SectionData& sectionData, bool isStartSection);
  float Length() const { return m_Length; }

  void MaterialRePop(BridgePasser bridgePasser, int targetInstanceNum) override;
  std::optional<engine::Vec3> GetRandomMaterialPos(BridgePasser bridgePasser) override;

  // Where the racer's bridge starts; none when the section has no usable bridge for it.
  std::optional<engine::Vec3> GetBridgeStartPoint(BridgePasser bridgePasser) const override;
  // The racer's bridge's own length (before the common stretch); 0 without a bridge.
  float GetBridgeLength(BridgePasser bridgePasser) const override;
  // Level of the first standing obstacle on the racer's bridge.
  std::optional<int> GetBridgeCurrentLeadObjectDestructibleStep(
      BridgePasser bridgePasser) const override;
  engine::Vec3 EntryPoint() const override;

  const StageSettings::SectionData& SectionData() const { return m_sectionData; }
  const std::vector<StageBridge*>& BridgeList() const { return m_BridgeList; }

 private:
  // Index of the first bridge entry of the racer, or -1.
  int FindFirstEntry(BridgePasser bridgePasser) const;
  static bool IsPlaceType(int index);

  StageSettings::SectionData m_sectionData;
  std::vector<StageBridge*> m_BridgeList;
  ::Stage* m_Stage = nullptr;
  const SpinningTopMap* m_SpinningTops = nullptr;
  float m_Length = 0;
};
