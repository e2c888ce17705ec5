#pragma once
// The effect-player templates, indexed by Effect::EffectType.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "feedback/Effect/EffectType.h"

namespace Effect {

class EffectDataList {
 public:
  // Resource paths of templates whose root carries an EffectPlayer; empty: no template.
  std::vector<std::string> m_EffectTemplateList;
  const std::vector<std::string>& EffectTemplateList() const { return m_EffectTemplateList; }
  // Players made before the race per type, indexed like the templates; missing entries are 0.
  std::vector<int32_t> m_PoolSizeList;

  // Upper bound for an authored pool size: a bad file must not cost much memory or start-up time.
  static constexpr int kMaxPoolSize = 64;
  // The authored pool size of `type`; 0 outside the list.
  int PoolSize(EffectType type) const;

  // False (out null) when the value is outside the list; else the element, which may be empty.
  bool TryGetEffectTemplate(EffectType type, const std::string*& out) const;

  // {"m_EffectTemplateList": {"WallBreak": "Prefabs/Effects/WallBreak"}, "m_PoolSizeList":
  // {"WallBreak": 4}}, keyed by EffectType name (older files: arrays in the enum's order), the
  // pool sizes optional (0 to kMaxPoolSize). Faults are logged naming the resource; a missing
  // file gives null.
  static std::shared_ptr<EffectDataList> Load(std::string_view resourcePath);
};

}  // namespace Effect
