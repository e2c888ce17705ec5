#pragma once
// The effect-player templates, indexed by Effect::EffectType (element 2 is the wall shatter).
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

  // False (out null) when the value is outside the list; else the element, which may be empty.
  bool TryGetEffectTemplate(EffectType type, const std::string*& out) const;

  // {"m_EffectTemplateList": ["", "", "Prefabs/Effects/WallBreak", ...]}. Faults are logged
  // naming the resource; a missing file gives null.
  static std::shared_ptr<EffectDataList> Load(std::string_view resourcePath);
};

}  // namespace Effect
