/*
 * Reads two parallel lists from JSON, template paths and pool sizes, and answers lookups that use
 * the EffectType value as the index. The lists may differ in length, so each lookup checks the
 * bounds of its own list. Load writes straight into the new object and logs the gathered faults
 * once at the end.
 */
#include "feedback/Effect/EffectDataList.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/Resources.h"
#include "settings/DataSource.h"
#include "settings/JsonReader.h"
#include "util/EnumNames.h"

namespace Effect {
namespace {
// The keys of the file's lists.
constexpr const auto& kTypeNames = util::kEnumNames<EffectType>;
}  // namespace

bool EffectDataList::TryGetEffectTemplate(EffectType type, const std::string*& out) const {
  // Cleared first, so a failed lookup cannot leave the caller with an old pointer.
  out = nullptr;
  const auto index = static_cast<long long>(type);
  if (index < 0 || index >= static_cast<long long>(m_EffectTemplateList.size())) return false;
  // Points into the list itself, so it holds only while the list is neither changed nor destroyed.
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
      // Keyed by EffectType name; older files list them in the enum's order.
      root.ReadKeyedList("m_EffectTemplateList", list->m_EffectTemplateList, kTypeNames,
                         [](const settings::JsonReader& in, std::string& out) {
                           // A null leaves the path as it was, with no fault, which allows a type
                           // to have no template; a number or an object is reported.
                           if (in.Value().is_string())
                             out = in.Value().get<std::string>();
                           else if (!in.Value().is_null())
                             in.Fault("expected a template path");
                         });
      root.ReadKeyedList("m_PoolSizeList", list->m_PoolSizeList, kTypeNames,
                         [](const settings::JsonReader& in, int32_t& size) {
                           // Null counts as not authored and is skipped without a fault.
                           if (in.Value().is_null()) return;
                           const auto value = in.AsInt();
                           if (!value) return;
                           if (*value < 0 || *value > kMaxPoolSize)
                             in.Fault("expected 0 to " + std::to_string(kMaxPoolSize));
                           // A size out of range is reported but still used after clamping: 100
                           // becomes 64 and -3 becomes 0.
                           size = std::clamp(*value, 0, kMaxPoolSize);
                         });
    }
  }
  if (!faults.Empty()) settings::LogDataFault(resourcePath, faults.Summary());
  return list;
}

}  // namespace Effect
