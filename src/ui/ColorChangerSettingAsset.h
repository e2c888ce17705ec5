#pragma once
// A colour sequence asset: the colour it starts from and the entries played in order.
// Shared by the changers that play it; built by content code or read from JSON.
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "ui/ColorInfo.h"

class ColorChangerSettingAsset {
 public:
  ColorChangerSettingAsset() = default;
  ColorChangerSettingAsset(engine::Rgba32 defaultColor, std::vector<ColorInfo> colorInfoList)
      : _defaultColor(defaultColor), _colorInfoList(std::move(colorInfoList)) {}

  // Keys "_defaultColor" ({"r","g","b","a"}, 0..255) and "_colorInfoList" (entries with
  // "_color", "_transitionTime", "_displayTime"); missing keys keep their defaults. `source`
  // names the asset in the log line of a wrong value, which keeps its default.
  static std::shared_ptr<const ColorChangerSettingAsset> FromJson(const nlohmann::json& json,
                                                                  std::string_view source);

  engine::Rgba32 DefaultColor() const { return _defaultColor; }
  const std::vector<ColorInfo>& ColorInfoList() const { return _colorInfoList; }
  int Length() const { return static_cast<int>(_colorInfoList.size()); }
  const ColorInfo& Item(int index) const { return _colorInfoList.at(index); }

 private:
  engine::Rgba32 _defaultColor{255, 255, 255, 255};
  std::vector<ColorInfo> _colorInfoList;
};

using ColorChangerSettingAssetPtr = std::shared_ptr<const ColorChangerSettingAsset>;
