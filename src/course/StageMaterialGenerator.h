#pragma once
// Lays out a section's grid of material points, shuffles it and fills it with each racer's
// materials; collected materials free their point, re-populating adds to the free points.
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "framework/GameDefine.h"

class StageMaterial;

class StageMaterialGenerator : public engine::Behaviour {
 public:
  using BridgePasser = GameDefine::BridgePasser;

  class PointData {
   public:
    PointData(const engine::Vec3& pos, bool isUsed) : IsUsed(isUsed), m_Pos(pos) {}
    const engine::Vec3& Pos() const { return m_Pos; }
    // Instance id of the last material placed here; kept after the point is freed.
    int64_t MaterialUniqueId = 0;
    bool IsUsed = false;

   private:
    engine::Vec3 m_Pos;
  };

  // Authored: columns across the course (x) and rows along it (y); replaced when Create is
  // given a size.
  glm::ivec2 m_InstanceNum{1, 1};
  // Authored: spacing between columns (world x) and between rows (world z).
  engine::Vec2 m_InstanceOffset{1, 1};

  void Init();
  void Create(const std::map<BridgePasser, int>& passerInstanceNumDic,
              std::optional<glm::ivec2> instanceNum);
  // Adds up to targetInstanceNum materials of one racer, never more than its configured count.
  void RePop(BridgePasser bridgePasser, int targetInstanceNum);
  std::optional<engine::Vec3> GetRandomMaterialPos(BridgePasser bridgePasser) const;
  // Takes a collected material off the section and puts it away.
  void Remove(StageMaterial& stageMaterial);

  const std::map<BridgePasser, std::vector<StageMaterial*>>& StageMaterialListDic() const {
    return m_StageMaterialListDic;
  }
  const std::vector<PointData>& InstancePointDataList() const { return m_InstancePointDataList; }
  int MaxInstanceNum() const { return m_MaxInstanceNum; }

 private:
  int m_MaxInstanceNum = 0;
  std::vector<PointData> m_InstancePointDataList;
  std::map<BridgePasser, int> m_PasserInstanceNumDic;
  std::map<BridgePasser, std::vector<StageMaterial*>> m_StageMaterialListDic;
};
