/*
 * Loads the rows that pair an effect type with its template and pool size, and finds them by
 * comparing types, so their order in the file need not follow the enum. Values are corrected while
 * being read, and the faults are logged once at the end.
 */
#include "feedback/EffectParam.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/Resources.h"
#include "settings/DataSource.h"
#include "settings/JsonReader.h"
#include "util/EnumNames.h"

namespace {
constexpr const auto& kNames = util::kEnumNames<EffectParam::EffectType>;
}

const EffectParam::EffectData* EffectParam::Find(EffectParam::EffectType type) const {
  for (const EffectData& d : m_Effects)
    if (d.m_EffectType == type) return &d;
  return nullptr;
}

std::string EffectTypeName(EffectParam::EffectType type) {
  return util::EnumName(type);
}

std::shared_ptr<EffectParam> EffectParam::Load(std::string_view resourcePath) {
  auto text = engine::Resources::LoadText(resourcePath);
  // Only missing text gives null; text that does not parse still gives a table, just an empty one.
  if (!text) return nullptr;
  auto param = std::make_shared<EffectParam>();
  settings::JsonFaults faults;
  if (auto json = settings::ParseJson(*text, faults)) {
    const settings::JsonReader root(*json, faults);
    if (root.ExpectObject()) {
      root.ReadList(
          "m_Effects", param->m_Effects, [](const settings::JsonReader& in, EffectData& out) {
            // A row that is not an object keeps its defaults: type None, no template, pool size 0.
            if (!in.ExpectObject()) return;
            int32_t type = 0;
            in.ReadEnum("m_EffectType", type, kNames);
            out.m_EffectType = static_cast<EffectParam::EffectType>(type);
            in.Read("m_Template", out.m_Template);
            in.Read("m_PoolSize", out.m_PoolSize);
            if (out.m_PoolSize < 0 || out.m_PoolSize > kMaxPoolSize) {
              in.Child("m_PoolSize").Fault("expected 0 to " + std::to_string(kMaxPoolSize));
              // The fault does not discard the row: 70 is reported and becomes 64.
              out.m_PoolSize = std::clamp(out.m_PoolSize, 0, kMaxPoolSize);
            }
          });
    }
  }
  if (!faults.Empty()) settings::LogDataFault(resourcePath, faults.Summary());
  return param;
}
