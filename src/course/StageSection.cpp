/*
 * Assembles a section from its settings and answers route queries about it. Create builds the
 * bridges first, because the longest one fixes how far all are stretched and where the section
 * ends; the end strip is then placed against that end, and the material counts go to the
 * generator. The queries look up a racer's first bridge entry in the stored settings and use its
 * index to reach the connection slot or the built bridge.
 */
#include "course/StageSection.h"

#include <map>

#include "course/StageBridge.h"
#include "course/StageMaterialGenerator.h"
#include "course/StageSectionColliderGenerator.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace {
constexpr int kPlaceTypeMax = static_cast<int>(StageSettings::SectionData::BridgePlaceType::Max);
}

// Max is itself a value of the enumeration, so three indices pass.
bool StageSection::IsPlaceType(int index) {
  return index >= 0 && index <= kPlaceTypeMax;
}

// The racers must be set beforehand, since each bridge opens its gates for its owner during Init;
// without them the gates stay shut to everyone. Calling it again destroys the earlier bridges
// first.
float StageSection::Create(const StageSettings::SectionData& sectionData, bool isStartSection) {
  m_sectionData = sectionData;
  for (StageBridge* bridge : m_BridgeList) GetWorld().Destroy(&bridge->Owner());
  m_BridgeList.clear();

  float longest = 0;
  const auto& entries = m_sectionData.BridgeDataList();
  for (size_t i = 0; i < entries.size(); ++i) {
    // An entry needs both a valid place index and a connection slot; surplus entries are skipped.
    const int index = static_cast<int>(i);
    if (!IsPlaceType(index) || index >= static_cast<int>(m_BridgeConnectionPointList.size()))
      continue;
    engine::Transform* slot = m_BridgeConnectionPointList[i];
    engine::SceneObject* object = engine::Templates::Instantiate(m_BridgeTemplate, &GetTransform());
    if (!object) continue;
    auto* bridge = object->GetComponent<StageBridge>();
    if (!bridge) {
      GetWorld().Destroy(object);
      continue;
    }
    // With a null slot the bridge keeps the placement its template has under the section.
    if (slot) {
      object->GetTransform().SetPosition(slot->Position());
      object->GetTransform().SetRotation(engine::LookRotation(slot->Forward()));
    }
    bridge->Init(entries[i], this, m_SpinningTops);
    // Works from the settings that Init has just stored, so it has to come second.
    bridge->Create();
    m_BridgeList.push_back(bridge);
    if (bridge->Length() > longest) longest = bridge->Length();
  }
  // Every bridge of the section reaches the same end.
  for (StageBridge* bridge : m_BridgeList) bridge->SetLength(longest);

  const float floorLength = m_Floor ? m_Floor->LocalScale().z : 0.0f;
  const float endZ = GetTransform().Position().z + longest + floorLength;
  // Holds the world z of the end, not a distance: a section at z 20 with a longest bridge of 9 and
  // a floor of 6 stores 35.
  m_Length = endZ;

  if (m_BridgeStartCollider) m_BridgeStartCollider->Create();
  if (m_BridgeEndCollider) {
    m_BridgeEndCollider->Create();
    engine::Transform& t = m_BridgeEndCollider->GetTransform();
    const engine::Vec3 p = t.Position();
    // The strip's pieces are its children and extend from its z toward +z, so stepping back by
    // their depth puts their far side on the section's end: 35 with depth 1 gives 34.
    t.SetPosition({p.x, p.y, endZ - m_BridgeEndCollider->ColliderLength()});
  }
  if (m_StartCollider) m_StartCollider->SetActive(isStartSection);

  std::map<BridgePasser, int> counts;
  const auto& nums = m_sectionData.MaterialInstanceNumList();
  for (size_t k = 0; k < nums.size(); ++k) {
    // Counts are indexed by racer, so values past the last racer are ignored. A racer without a
    // value gets no map entry, and the generator then refuses to populate for it.
    if (k > static_cast<size_t>(BridgePasser::Com1)) break;
    counts[static_cast<BridgePasser>(k)] = nums[k];
  }
  if (m_StageMaterialGenerator) {
    m_StageMaterialGenerator->Init();
    // Passing no size keeps the generator's own grid dimensions.
    m_StageMaterialGenerator->Create(counts, std::nullopt);
  }
  return endZ;
}

void StageSection::MaterialRePop(BridgePasser bridgePasser, int targetInstanceNum) {
  if (m_StageMaterialGenerator) m_StageMaterialGenerator->RePop(bridgePasser, targetInstanceNum);
}

std::optional<engine::Vec3> StageSection::GetRandomMaterialPos(BridgePasser bridgePasser) {
  if (!m_StageMaterialGenerator) return std::nullopt;
  return m_StageMaterialGenerator->GetRandomMaterialPos(bridgePasser);
}

int StageSection::FindFirstEntry(BridgePasser bridgePasser) const {
  const auto& entries = m_sectionData.BridgeDataList();
  // If a racer has several entries, the lowest index wins.
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].BridgePasser() == bridgePasser) return static_cast<int>(i);
  return -1;
}

std::optional<engine::Vec3> StageSection::GetBridgeStartPoint(BridgePasser bridgePasser) const {
  const int i = FindFirstEntry(bridgePasser);
  if (i < 0 || !IsPlaceType(i) || i >= static_cast<int>(m_BridgeConnectionPointList.size()))
    return std::nullopt;
  engine::Transform* slot = m_BridgeConnectionPointList[i];
  if (!slot) return std::nullopt;
  return slot->Position();
}

float StageSection::GetBridgeLength(BridgePasser bridgePasser) const {
  const int i = FindFirstEntry(bridgePasser);
  if (i < 0 || !IsPlaceType(i) || i >= static_cast<int>(m_BridgeList.size())) return 0;
  return m_BridgeList[i]->Length();
}

std::optional<int> StageSection::GetBridgeCurrentLeadObjectDestructibleStep(
    BridgePasser bridgePasser) const {
  const int i = FindFirstEntry(bridgePasser);
  if (i < 0) return std::nullopt;
  // An entry without a built bridge at its index reports level 0, whereas no entry at all, or a
  // bridge whose obstacles have all fallen, reports none.
  if (!IsPlaceType(i) || i >= static_cast<int>(m_BridgeList.size())) return 0;
  return m_BridgeList[i]->GetCurrentLeadObjectDestructibleStep();
}

engine::Vec3 StageSection::EntryPoint() const {
  return GetTransform().Position();
}
