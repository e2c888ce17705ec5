/*
 * Builds the objects the course templates are made of and reads their tuning. The visible shape
 * and the collider are separate components, so a part can have either one alone, or both at the
 * same size through SolidBox. Tuning passes through ReadTuning in the header: ReadTuningText
 * fetches the text, the caller's reader overwrites values that already hold their defaults, and
 * ReportTuningFaults logs what was collected on the way.
 */
#include "content/CourseTemplateParts.h"

#include <algorithm>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "settings/DataSource.h"

namespace content::parts {

engine::SceneObject* Child(engine::SceneObject& parent, std::string name,
                           const engine::Vec3& localPos) {
  engine::SceneObject* child =
      parent.GetWorld().CreateObject(std::move(name), &parent.GetTransform());
  child->GetTransform().SetLocalPosition(localPos);
  return child;
}

engine::MaterialPtr Paint(std::string name, const engine::ColorF& color, bool transparent) {
  auto material = std::make_shared<engine::Material>(std::move(name), color);
  material->SetTransparent(transparent);
  return material;
}

engine::MeshRenderer* AddShape(engine::SceneObject& object, engine::PrimitiveShape shape,
                               const engine::Vec3& size, engine::MaterialPtr material) {
  return object.AddComponent<engine::MeshRenderer>(shape, size, std::move(material));
}

engine::BoxCollider* AddBoxCollider(engine::SceneObject& object, const engine::Vec3& size,
                                    const engine::Vec3& center, bool trigger) {
  auto* box = object.AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetCenter(center);
  box->SetIsTrigger(trigger);
  return box;
}

engine::SceneObject* SolidBox(engine::SceneObject& parent, std::string name,
                              const engine::Vec3& localPos, const engine::Vec3& size,
                              engine::MaterialPtr material) {
  engine::SceneObject* box = Child(parent, std::move(name), localPos);
  AddShape(*box, engine::PrimitiveShape::Box, size, std::move(material));
  AddBoxCollider(*box, size);
  return box;
}

// On false, text is left as it was and ReadTuning returns before its reader runs.
bool ReadTuningText(std::string_view path, std::string& text) {
  auto loaded = engine::Resources::LoadText(path);
  if (!loaded) return false;
  text = std::move(*loaded);
  return true;
}

void ReportTuningFaults(std::string_view path, const settings::JsonFaults& faults) {
  // Faults gather over the whole read and go out as one summary, so one bad value does not hide
  // the next.
  if (!faults.Empty()) settings::LogDataFault(path, faults.Summary());
}

void ReadColor(const settings::JsonReader& in, std::string_view key, engine::ColorF& out) {
  const settings::JsonReader value = in.Child(key);
  // A null value is no fault: out keeps the default it came with.
  if (value.Value().is_null()) return;
  std::vector<int32_t> channels;
  in.Read(key, channels);
  if (channels.size() != 4) {
    value.Fault("expected [r, g, b, a]");
    return;
  }
  const auto channel = [&](size_t i) {
    // Clamped before the narrowing cast, which would wrap: 300 becomes 255 instead of 44, and -5
    // becomes 0 instead of 251.
    return static_cast<uint8_t>(std::clamp(channels[i], 0, 255));
  };
  out = engine::Rgba32{channel(0), channel(1), channel(2), channel(3)}.ToColorF();
}

}  // namespace content::parts
