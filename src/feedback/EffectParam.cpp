#include "feedback/EffectParam.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/Resources.h"
#include "settings/DataSource.h"
#include "settings/JsonReader.h"

namespace {
constexpr std::array<std::string_view, 7> kNames{"None",
                                                 "MaterialGetting",
                                                 "BridgeObjectBreak",
                                                 "SpinningTopCollide",
                                                 "SpinningTopPlayerLevelUp",
                                                 "SpinningTopComLevelUp",
                                                 "WallBreak"};
}

const EffectParam::EffectData* EffectParam::Find(EffectParam::EffectType type) const {
  for (const EffectData& d : m_Effects)
    if (d.m_EffectType == type) return &d;
  return nullptr;
}

std::string EffectTypeName(EffectParam::EffectType type) {
  const auto i = static_cast<int>(type);
  if (i >= 0 && i < static_cast<int>(kNames.size())) return std::string(kNames[i]);
  return std::to_string(i);
}

std::shared_ptr<EffectParam> EffectParam::Load(std::string_view resourcePath) {
  auto text = engine::Resources::LoadText(resourcePath);
  if (!text) return nullptr;
  auto param = std::make_shared<EffectParam>();
  settings::JsonFaults faults;
  if (auto json = settings::ParseJson(*text, faults)) {
    const settings::JsonReader root(*json, faults);
    if (root.ExpectObject()) {
      root.ReadList(
          "m_Effects", param->m_Effects, [](const settings::JsonReader& in, EffectData& out) {
            if (!in.ExpectObject()) return;
            int32_t type = 0;
            in.ReadEnum("m_EffectType", type, kNames);
            out.m_EffectType = static_cast<EffectParam::EffectType>(type);
            in.Read("m_Template", out.m_Template);
            in.Read("m_PoolSize", out.m_PoolSize);
            if (out.m_PoolSize < 0 || out.m_PoolSize > kMaxPoolSize) {
              in.Child("m_PoolSize").Fault("expected 0 to " + std::to_string(kMaxPoolSize));
              out.m_PoolSize = std::clamp(out.m_PoolSize, 0, kMaxPoolSize);
            }
          });
    }
  }
  if (!faults.Empty()) settings::LogDataFault(resourcePath, faults.Summary());
  return param;
}
