#include "feedback/Effect/EffectDataList.h"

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

std::shared_ptr<EffectDataList> EffectDataList::Load(std::string_view resourcePath) {
  auto text = engine::Resources::LoadText(resourcePath);
  if (!text) return nullptr;
  auto list = std::make_shared<EffectDataList>();
  settings::JsonFaults faults;
  if (auto json = settings::ParseJson(*text, faults)) {
    const settings::JsonReader root(*json, faults);
    if (root.ExpectObject())
      root.ReadList("m_EffectTemplateList", list->m_EffectTemplateList,
                    [](const settings::JsonReader& in, std::string& out) {
                      if (in.Value().is_string())
                        out = in.Value().get<std::string>();
                      else if (!in.Value().is_null())
                        in.Fault("expected a template path");
                    });
  }
  if (!faults.Empty()) settings::LogDataFault(resourcePath, faults.Summary());
  return list;
}

}  // namespace Effect
