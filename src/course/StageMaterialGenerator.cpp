#include "course/StageMaterialGenerator.h"

#include <algorithm>
#include <array>

#include "course/StageMaterial.h"
#include "course/StageMaterialManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "settings/SectionTemplateData.h"

void StageMaterialGenerator::Init() {
  m_InstancePointDataList.clear();
  m_InstancePointDataList.reserve(static_cast<size_t>(std::max(0, m_MaxInstanceNum)));
  m_StageMaterialListDic.clear();
}

void StageMaterialGenerator::Create(const std::map<BridgePasser, int>& passerInstanceNumDic,
                                    std::optional<glm::ivec2> instanceNum) {
  m_PasserInstanceNumDic = passerInstanceNumDic;
  if (instanceNum) m_InstanceNum = *instanceNum;
  int columns = std::max(0, m_InstanceNum.x);
  int rows = std::max(0, m_InstanceNum.y);
  if (int64_t{columns} * rows > StageSettings::SectionTemplateData::kMaxMaterialPoints) {
    engine::log::Error("Material grid {0} x {1} has more than {2} points; no materials here",
                       columns, rows, StageSettings::SectionTemplateData::kMaxMaterialPoints);
    columns = rows = 0;
  }
  m_MaxInstanceNum = columns * rows;

  // Centred on the generator: columns left to right, rows from the far end
  // towards the start.
  const engine::Vec3 p = GetTransform().Position();
  const float ox = m_InstanceOffset.x;
  const float oz = m_InstanceOffset.y;
  const int a = columns / 2;
  const int b = rows / 2;
  const float x0 = columns % 2 == 1 ? p.x - ox * a : p.x - (ox * a - 0.5f * ox);
  const float z0 = rows % 2 == 1 ? p.z + oz * b : p.z + (oz * b - 0.5f * oz);
  m_InstancePointDataList.clear();
  m_InstancePointDataList.reserve(static_cast<size_t>(m_MaxInstanceNum));
  for (int i = 0; i < columns; ++i)
    for (int j = 0; j < rows; ++j)
      m_InstancePointDataList.emplace_back(engine::Vec3(x0 + i * ox, p.y, z0 - j * oz), false);

  // Shuffle by sorting on fresh random keys.
  std::vector<std::pair<std::array<uint64_t, 2>, size_t>> keys;
  keys.reserve(m_InstancePointDataList.size());
  for (size_t i = 0; i < m_InstancePointDataList.size(); ++i)
    keys.emplace_back(engine::Random::NewKey(), i);
  std::sort(keys.begin(), keys.end());
  std::vector<PointData> shuffled;
  shuffled.reserve(keys.size());
  for (const auto& key : keys) shuffled.push_back(m_InstancePointDataList[key.second]);
  m_InstancePointDataList = std::move(shuffled);

  // A racer's materials never outnumber the points, so its list never grows in a race.
  for (const auto& entry : m_PasserInstanceNumDic)
    m_StageMaterialListDic[entry.first].reserve(static_cast<size_t>(m_MaxInstanceNum));
  // The racers share the one list: the first takes the first free points.
  for (const auto& [passer, count] : m_PasserInstanceNumDic) RePop(passer, count);
}

void StageMaterialGenerator::RePop(BridgePasser bridgePasser, int targetInstanceNum) {
  auto configured = m_PasserInstanceNumDic.find(bridgePasser);
  if (configured == m_PasserInstanceNumDic.end()) return;
  const int count = std::min(configured->second, targetInstanceNum);
  if (count <= 0) return;
  StageMaterialManager* manager = StageMaterialManager::Instance();
  if (!manager) return;
  for (int n = 0; n < count; ++n) {
    auto point = std::find_if(m_InstancePointDataList.begin(), m_InstancePointDataList.end(),
                              [](const PointData& d) { return !d.IsUsed; });
    if (point == m_InstancePointDataList.end()) return;
    StageMaterial* material = nullptr;
    if (!manager->TryGetMaterial(material)) return;
    material->GetTransform().SetPosition(point->Pos());
    material->Init(bridgePasser, this);
    m_StageMaterialListDic[bridgePasser].push_back(material);
    point->MaterialUniqueId = material->InstanceId();
    point->IsUsed = true;
  }
}

std::optional<engine::Vec3> StageMaterialGenerator::GetRandomMaterialPos(
    BridgePasser bridgePasser) const {
  auto it = m_StageMaterialListDic.find(bridgePasser);
  if (it == m_StageMaterialListDic.end() || it->second.empty()) return std::nullopt;
  const int count = static_cast<int>(it->second.size());
  // The upper bound leaves out the last material while there are two or more;
  // the computer's route was tuned with this choice.
  const int i = engine::Random::Range(0, count - 1);
  return it->second[static_cast<size_t>(i)]->GetTransform().Position();
}

void StageMaterialGenerator::Remove(StageMaterial& stageMaterial) {
  auto it = m_StageMaterialListDic.find(stageMaterial.BridgePasser());
  if (it != m_StageMaterialListDic.end()) std::erase(it->second, &stageMaterial);
  if (StageMaterialManager* manager = StageMaterialManager::Instance())
    manager->Release(stageMaterial);
  // Materials take the first free point, so no free point before the one this material lies on
  // can still carry its id: the first point with the id is always its own.
  const int64_t id = stageMaterial.InstanceId();
  for (PointData& point : m_InstancePointDataList) {
    if (point.MaterialUniqueId == id) {
      point.IsUsed = false;
      return;
    }
  }
}
