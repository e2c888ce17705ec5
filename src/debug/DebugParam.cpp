/*
 * Reads the template list from JSON and looks entries up by using the widget type's number as the
 * list position.
 */
#include "debug/DebugParam.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "settings/DataSource.h"
#include "settings/JsonReader.h"
#include "util/EnumNames.h"

std::string UITypeName(DebugParam::UIType type) {
  return util::EnumName(type);
}

const DebugParam::UIData* DebugParam::GetUIData(UIType key) const {
  // Position 0 belongs to None, so the file's list needs an entry there too. With 6 entries,
  // FloatSlider (5) is found and HorizontalLayoutGroup (6) gives null.
  const auto i = static_cast<long long>(key);
  if (i >= 0 && i < static_cast<long long>(m_UIDatas.size()))
    return &m_UIDatas[static_cast<size_t>(i)];
  engine::log::Error("無効な番号です。UIType[{0}]", UITypeName(key));
  return nullptr;
}

std::shared_ptr<DebugParam> DebugParam::Load(std::string_view resourcePath) {
  auto text = engine::Resources::LoadText(resourcePath);
  if (!text) return nullptr;
  // Created before parsing, so a file with invalid JSON yields an empty list rather than null.
  auto param = std::make_shared<DebugParam>();
  settings::JsonFaults faults;
  if (auto json = settings::ParseJson(*text, faults)) {
    const settings::JsonReader root(*json, faults);
    if (root.ExpectObject()) {
      root.ReadList("m_UIDatas", param->m_UIDatas, [](const settings::JsonReader& in, UIData& out) {
        if (in.ExpectObject()) in.Read("m_Template", out.m_Template);
      });
    }
  }
  if (!faults.Empty()) settings::LogDataFault(resourcePath, faults.Summary());
  return param;
}
