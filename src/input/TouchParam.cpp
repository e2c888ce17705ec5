/*
 * Builds touch thresholds from JSON text, starting from an object that already holds the defaults
 * and overwriting only what reads correctly. Load fetches the text and hands it to FromJson, which
 * collects the faults of all fields and logs them as one error. The caller therefore gets a usable
 * object even when the text cannot be parsed.
 */
#include "input/TouchParam.h"

#include <string>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Common::TouchManagment {
namespace {
// {"x": .., "y": ..}; a wrong pair keeps `out`.
void ReadRange(const engine::JsonReader& root, const char* key, engine::Vec2& out) {
  if (!root.Has(key)) return;
  const engine::JsonReader v = root.Child(key);
  if (!v.Value().is_object() || !v.Has("x") || !v.Has("y")) {
    v.Fault("expected {\"x\", \"y\"}, found " + std::string(v.Value().type_name()));
    return;
  }
  engine::Vec2 value = out;
  // Faults of this pair are kept apart so that one bad half rejects both: with x 40 and an
  // unusable y, the range stays at its default 30, 30 instead of becoming 40, 30.
  engine::JsonFaults local;
  const engine::JsonReader mirror(v.Value(), local, v.Path());
  mirror.Read("x", value.x, 0.0f, 100000.0f);
  mirror.Read("y", value.y, 0.0f, 100000.0f);
  for (const auto& f : local.Kept()) v.Fault(f.what);
  if (local.Empty()) out = value;
}
}  // namespace

std::shared_ptr<const TouchParam> TouchParam::FromJson(std::string_view text,
                                                       std::string_view name) {
  auto param = std::make_shared<TouchParam>();
  engine::JsonFaults faults;
  if (const auto json = engine::ParseJson(text, faults)) {
    const engine::JsonReader root(*json, faults);
    if (root.ExpectObject()) {
      root.Read("m_FlickMaxTime", param->m_FlickMaxTime, 0.0f, 60.0f);
      ReadRange(root, "m_FlickMinRange", param->m_FlickMinRange);
      ReadRange(root, "m_SwipeMinRange", param->m_SwipeMinRange);
    }
  }
  // Wrong values keep the default thresholds.
  if (!faults.Empty()) engine::log::Error("TouchParam {0}: {1}", name, faults.Summary());
  return param;
}

std::shared_ptr<const TouchParam> TouchParam::Load(std::string_view resourcePath) {
  const std::optional<std::string> text = engine::Resources::LoadText(resourcePath);
  if (!text) return std::make_shared<TouchParam>();
  return FromJson(*text, resourcePath);
}

}  // namespace Common::TouchManagment
