#pragma once
// Reads a top's parameter asset: a JSON object whose keys are the field names. A missing file,
// broken JSON or a wrong value is logged naming the file; the fields keep what they had.
#include <memory>
#include <string_view>

#include "engine/core/Resources.h"
#include "settings/DataSource.h"
#include "settings/JsonReader.h"

namespace SpinningTop {

template <typename Param, typename ReadFields>
std::shared_ptr<Param> LoadTopParam(std::string_view resourcePath, ReadFields&& readFields) {
  auto param = std::make_shared<Param>();
  const auto text = engine::Resources::LoadText(resourcePath);
  if (!text) return param;
  settings::JsonFaults faults;
  if (auto json = settings::ParseJson(*text, faults)) {
    const settings::JsonReader root(*json, faults);
    if (root.ExpectObject()) readFields(root, *param);
  }
  if (!faults.Empty()) settings::LogDataFault(resourcePath, faults.Summary());
  return param;
}

}  // namespace SpinningTop
