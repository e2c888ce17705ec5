#include "input/TouchParam.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Common::TouchManagment {
namespace {
using nlohmann::json;

bool IsVec2(const json& v) {
  return v.is_object() && v.contains("x") && v.contains("y") && v["x"].is_number() &&
         v["y"].is_number();
}
}  // namespace

std::shared_ptr<const TouchParam> TouchParam::FromJson(std::string_view text,
                                                       std::string_view name) {
  auto param = std::make_shared<TouchParam>();
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    engine::log::Error("TouchParam {0}: not a JSON object, using the default thresholds", name);
    return param;
  }
  if (root.contains("m_FlickMaxTime")) {
    const json& v = root["m_FlickMaxTime"];
    if (v.is_number())
      param->m_FlickMaxTime = v.get<float>();
    else
      engine::log::Error("TouchParam {0}: m_FlickMaxTime is not a number", name);
  }
  const auto readRange = [&](const char* key, engine::Vec2& out) {
    if (!root.contains(key)) return;
    const json& v = root[key];
    if (IsVec2(v))
      out = {v["x"].get<float>(), v["y"].get<float>()};
    else
      engine::log::Error("TouchParam {0}: {1} is not an {{\"x\", \"y\"}} pair", name, key);
  };
  readRange("m_FlickMinRange", param->m_FlickMinRange);
  readRange("m_SwipeMinRange", param->m_SwipeMinRange);
  return param;
}

std::shared_ptr<const TouchParam> TouchParam::Load(std::string_view resourcePath) {
  const std::optional<std::string> text = engine::Resources::LoadText(resourcePath);
  if (!text) return std::make_shared<TouchParam>();
  return FromJson(*text, resourcePath);
}

}  // namespace Common::TouchManagment
