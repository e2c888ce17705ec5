#pragma once
// Small builders shared by the course templates: child objects, boxes that are seen and felt,
// and the tuning files the templates read.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/MathTypes.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "settings/JsonReader.h"

namespace engine {
class SceneObject;
class World;
class BoxCollider;
class MeshRenderer;
}  // namespace engine

namespace content {
// Each registers its share of the course templates (reading its tuning files once).
void RegisterSectionTemplates();
void RegisterBridgeTemplates();
void RegisterMaterialTemplates();
}  // namespace content

namespace content::parts {

// Bounds for the templates' tuning numbers: far beyond any playable value and well inside the
// arithmetic, so that a slip in a file is a fault of that file instead of a broken race.
inline constexpr float kMaxLength = 1000;     // sizes, heights and offsets, in metres
inline constexpr float kMinFelt = 0.01f;      // the least extent of a felt box or sphere
inline constexpr float kMaxSeconds = 600;     // durations and delays
inline constexpr float kMaxDegrees = 100000;  // angles, and spins in degrees per second
inline constexpr size_t kMaxModelParts = 64;  // built for every pick-up: no file makes it slow

engine::SceneObject* Child(engine::SceneObject& parent, std::string name,
                           const engine::Vec3& localPos = engine::Vec3(0));
engine::MaterialPtr Paint(std::string name, const engine::ColorF& color, bool transparent = false);
engine::MeshRenderer* AddShape(engine::SceneObject& object, engine::PrimitiveShape shape,
                               const engine::Vec3& size, engine::MaterialPtr material);
engine::BoxCollider* AddBoxCollider(engine::SceneObject& object, const engine::Vec3& size,
                                    const engine::Vec3& center = engine::Vec3(0),
                                    bool trigger = false);
// A solid box seen and felt, centred on a new child at localPos.
engine::SceneObject* SolidBox(engine::SceneObject& parent, std::string name,
                              const engine::Vec3& localPos, const engine::Vec3& size,
                              engine::MaterialPtr material);

// Reads a tuning file; a missing or broken file is logged with its name and the readers keep
// their defaults.
template <typename F>
void ReadTuning(std::string_view path, F&& read);
bool ReadTuningText(std::string_view path, std::string& text);
void ReportTuningFaults(std::string_view path, const settings::JsonFaults& faults);

template <typename F>
void ReadTuning(std::string_view path, F&& read) {
  std::string text;
  if (!ReadTuningText(path, text)) return;
  settings::JsonFaults faults;
  if (auto json = settings::ParseJson(text, faults)) {
    const settings::JsonReader root(*json, faults);
    if (root.ExpectObject()) read(root);
  }
  ReportTuningFaults(path, faults);
}

// Colours as [r, g, b, a] in 0..255.
void ReadColor(const settings::JsonReader& in, std::string_view key, engine::ColorF& out);

}  // namespace content::parts
