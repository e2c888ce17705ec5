#include "feedback/Effect/EffectDataList.h"

#include <algorithm>
#include <string>

#include "engine/core/Resources.h"
#include "settings/DataSource.h"
#include "settings/JsonReader.h"

namespace Effect {

bool EffectDataList::TryGetEffectTemplate(EffectType type, const std::string*& out) const {
  out = nullptr;
  const auto index = static_cast<long long>(type);
  if (index < 0 || index >= static_cast<long long>(m_EffectTemplateList.size())) return false;
  out = &m_EffectTemplateList[static_cast<size_t>(index)];
  return true;
}

int EffectDataList::PoolSize(EffectType type) const {
  const auto index = static_cast<long long>(type);
  if (index < 0 || index >= static_cast<long long>(m_PoolSizeList.size())) return 0;
  return m_PoolSizeList[static_cast<size_t>(index)];
}

std::shared_ptr<EffectDataList> EffectDataList::Load(std::string_view resourcePath) {
  auto text = engine::Resources::LoadText(resourcePath);
  if (!text) return nullptr;
  auto list = std::make_shared<EffectDataList>();
  settings::JsonFaults faults;
  if (auto json = settings::ParseJson(*text, faults)) {
    const settings::JsonReader root(*json, faults);
    if (root.ExpectObject()) {
      root.ReadList("m_EffectTemplateList", list->m_EffectTemplateList,
                    [](const settings::JsonReader& in, std::string& out) {
                      if (in.Value().is_string())
                        out = in.Value().get<std::string>();
                      else if (!in.Value().is_null())
                        in.Fault("expected a template path");
                    });
      root.Read("m_PoolSizeList", list->m_PoolSizeList);
      for (int32_t& size : list->m_PoolSizeList) {
        if (size >= 0 && size <= kMaxPoolSize) continue;
        root.Child("m_PoolSizeList").Fault("expected 0 to " + std::to_string(kMaxPoolSize));
        size = std::clamp(size, 0, kMaxPoolSize);
      }
    }
  }
  if (!faults.Empty()) settings::LogDataFault(resourcePath, faults.Summary());
  return list;
}

}  // namespace Effect
