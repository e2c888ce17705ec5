#pragma once
// A bridge leaving a section: belongs to one racer, is painted in its colour, lets only its top
// through the gates, and carries a row of that racer's walls or enemies.
#include <optional>
#include <vector>

#include "course/SpinningTopMap.h"
#include "engine/core/Component.h"
#include "settings/BridgeData.h"

namespace engine {
class Transform;
class MeshRenderer;
}  // namespace engine
namespace StageSettings {
class BridgePasserData;
}
class IBridgeObject;
class StageSection;

class StageBridge : public engine::Behaviour {
 public:
  // Authored.
  const StageSettings::BridgePasserData* m_BridgePasserData = nullptr;
  engine::Collider* m_StartGate = nullptr;
  engine::Collider* m_EndGate = nullptr;
  // Parent of the obstacles and the first one's base placement.
  engine::Transform* m_MaterialInstanceStartPoint = nullptr;
  float m_MaterialInstanceStartPointOffset = 0;
  // Length added after the last obstacle's slot.
  float m_MaterialInstanceEndPointOffset = 0;
  // Stretched along z to the bridge length.
  std::vector<engine::Transform*> m_LengthTargetList;
  // Painted in the owner's base colour.
  std::vector<engine::MeshRenderer*> m_ColorChangeTargetList;

  // Stores the settings, paints the bridge and opens the gates for the owner's top (found in
  // spinningTops, when given).
  void Init(const StageSettings::BridgeData& bridgeData, ::StageSection* stageSection,
            const SpinningTopMap* spinningTops = nullptr);
  // Places the obstacles and sets Length.
  void Create();
  // Stretches the bridge and moves its end gate; Length stays.
  void SetLength(float length);
  // Level of the first standing obstacle, nearest first; none once all have fallen.
  std::optional<int> GetCurrentLeadObjectDestructibleStep() const;

  ::StageSection* StageSection() const { return m_StageSection; }
  float Length() const { return m_Length; }
  const std::vector<IBridgeObject*>& ObjectList() const { return m_ObjectList; }
  const StageSettings::BridgeData& BridgeData() const { return m_bridgeData; }

 private:
  std::vector<IBridgeObject*> m_ObjectList;
  StageSettings::BridgeData m_bridgeData;
  ::StageSection* m_StageSection = nullptr;
  float m_Length = 0;
};
