#include "ui/ColorChangerSettingAsset.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace {
engine::Rgba32 ReadColor(const nlohmann::json& j, engine::Rgba32 color) {
  auto channel = [&](const char* key, uint8_t& out) {
    // Clamped as a double: a huge number must not be cast to int first.
    if (j.contains(key))
      out = static_cast<uint8_t>(std::clamp(j.at(key).get<double>(), 0.0, 255.0));
  };
  channel("r", color.r);
  channel("g", color.g);
  channel("b", color.b);
  channel("a", color.a);
  return color;
}
}  // namespace

std::shared_ptr<const ColorChangerSettingAsset> ColorChangerSettingAsset::FromJson(
    const nlohmann::json& json, std::string_view source) {
  auto asset = std::make_shared<ColorChangerSettingAsset>();
  try {
    if (json.contains("_defaultColor"))
      asset->_defaultColor = ReadColor(json.at("_defaultColor"), asset->_defaultColor);
    if (json.contains("_colorInfoList")) {
      for (const nlohmann::json& e : json.at("_colorInfoList")) {
        const engine::Rgba32 color =
            e.contains("_color") ? ReadColor(e.at("_color"), {}) : engine::Rgba32{};
        asset->_colorInfoList.emplace_back(color, e.value("_transitionTime", 0.0f),
                                           e.value("_displayTime", 0.0f));
      }
    }
  } catch (const nlohmann::json::exception& ex) {
    engine::log::Error("Colour sequence {0}: {1}", source, ex.what());
    return std::make_shared<ColorChangerSettingAsset>();
  }
  return asset;
}
