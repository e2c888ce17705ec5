/*
 * Builds a colour sequence from JSON and returns an asset even when the input is faulty. All
 * readers report into one JsonFaults, which is logged once at the end under the source's name.
 */
#include "ui/ColorChangerSettingAsset.h"

#include <algorithm>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

namespace {
// Channels far outside 0..255 clamp (as a float: a huge number must not be cast to int first).
engine::Rgba32 ReadColor(const engine::JsonReader& in, engine::Rgba32 color) {
  if (!in.ExpectObject()) return color;
  const auto channel = [&](const char* key, uint8_t& out) {
    // Starts from the current channel, so a missing key leaves it unchanged.
    float value = out;
    in.Read(key, value);
    // 300 becomes 255, -5 becomes 0, and 127.9 is cut to 127.
    out = static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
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
  engine::JsonFaults faults;
  const engine::JsonReader root(json, faults);
  if (root.ExpectObject()) {
    if (root.Has("_defaultColor"))
      asset->_defaultColor = ReadColor(root.Child("_defaultColor"), asset->_defaultColor);
    // ColorInfo has no setters, so each list element is read into this plain struct first and
    // built afterwards.
    struct Entry {
      engine::Rgba32 color{};
      float transition = 0, display = 0;
    };
    std::vector<Entry> entries;
    root.ReadList("_colorInfoList", entries, [](const engine::JsonReader& in, Entry& e) {
      // An element that is not an object keeps the Entry defaults, with both times 0.
      if (!in.ExpectObject()) return;
      if (in.Has("_color")) e.color = ReadColor(in.Child("_color"), {});
      in.Read("_transitionTime", e.transition, 0.0f, 3600.0f);
      in.Read("_displayTime", e.display, 0.0f, 3600.0f);
    });
    for (const Entry& e : entries)
      asset->_colorInfoList.emplace_back(e.color, e.transition, e.display);
  }
  // A wrong value keeps its default; the rest of the sequence still plays.
  if (!faults.Empty()) engine::log::Error("Colour sequence {0}: {1}", source, faults.Summary());
  return asset;
}
