// The collectibles: a racer's material (one model per racer) and the common material.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/CourseTemplateParts.h"
#include "content/CourseTemplates.h"
#include "course/StageCommonMaterial.h"
#include "course/StageMaterial.h"
#include "course/StageMaterialManager.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "settings/BridgePasserData.h"

namespace content {
namespace {
using engine::Vec3;
using parts::kMaxDegrees;
using parts::kMaxLength;
using parts::kMinFelt;

// As the step costs: a pick-up worth more than a race's materials would only overflow the sums.
constexpr int kMaxValue = 100000;

// One piece of a pick-up's model: a built-in shape placed on the model's object.
struct ModelPart {
  std::string Shape = "box";
  // Edge lengths along each axis, used as authored: ModelSize applies only to the single shape and
  // does not scale parts.
  Vec3 Size{0.6f};
  Vec3 Position{0};
  Vec3 Rotation{0};  // Euler degrees
};

struct MaterialTuning {
  float TriggerRadius = 0.5f;
  float ModelSize = 0.6f;
  int Value = 1;
  // Models by racer, so the two colours also differ in shape. A part list, when given, replaces
  // the single shape.
  std::string PlayerShape = "sphere";
  std::string Com1Shape = "box";
  std::vector<ModelPart> PlayerModel;
  std::vector<ModelPart> Com1Model;
};

// There is no shape name here, unlike in the racers' tuning: without a part list the common
// material is built as a sphere of ModelSize, and an unknown shape name inside a part also becomes
// a sphere.
struct CommonMaterialTuning {
  float TriggerRadius = 0.5f;
  float ModelSize = 0.5f;
  int Value = 1;
  engine::ColorF Color{1, 0.84f, 0.25f, 1};
  std::vector<ModelPart> Model;
};

// An unknown name yields `fallback`, so the misspelling "spher" builds a sphere when given as
// PlayerShape but a box when given as Com1Shape.
engine::PrimitiveShape ShapeOr(const std::string& name, engine::PrimitiveShape fallback) {
  return engine::PrimitiveShapeFromName(name).value_or(fallback);
}

// A shape name the renderer does not know would be drawn as the fallback without a word.
void ReadShape(const settings::JsonReader& in, std::string_view key, std::string& out) {
  in.Read(key, out);
  const settings::JsonReader value = in.Child(key);
  // The string test limits this fault to a name that was really given; an absent key or a value of
  // another type raises no shape fault here. The unknown name stays in `out`, and ShapeOr swaps it
  // for the fallback when the model is built.
  if (value.Value().is_string() && !engine::PrimitiveShapeFromName(out))
    value.Fault("unknown shape \"" + settings::Printable(out) + "\"");
}

// Sizes start at 0, while positions and rotations may go either way from the origin. The list
// reader is also given kMaxModelParts as its limit.
void ReadModel(const settings::JsonReader& in, std::string_view key, std::vector<ModelPart>& out) {
  in.ReadList(
      key, out,
      [](const settings::JsonReader& e, ModelPart& part) {
        if (!e.ExpectObject()) return;
        ReadShape(e, "Shape", part.Shape);
        e.Read("Size", part.Size, 0.0f, kMaxLength);
        e.Read("Position", part.Position, -kMaxLength, kMaxLength);
        e.Read("Rotation", part.Rotation, -kMaxDegrees, kMaxDegrees);
      },
      parts::kMaxModelParts);
}

// The parts, or one shape of the model size where no parts are authored.
void BuildModel(engine::SceneObject& model, const std::vector<ModelPart>& parts,
                engine::PrimitiveShape fallback, float size, const engine::MaterialPtr& look) {
  // The single shape sits directly on the model object, so it has no offset or rotation of its
  // own. Vec3(size) makes it equally long on all axes: 0.6 gives 0.6 by 0.6 by 0.6.
  if (parts.empty()) {
    parts::AddShape(model, fallback, Vec3(size), look);
    return;
  }
  for (const ModelPart& part : parts) {
    // Each part needs its own child because position and rotation belong to the object, and parts
    // sharing one object would share both. The model's single shape still matters here as the
    // fallback: with PlayerShape "box", a player part with an unknown shape name is drawn as a
    // box.
    engine::SceneObject* piece = parts::Child(model, "Part", part.Position);
    piece->GetTransform().SetLocalEulerAngles(part.Rotation);
    parts::AddShape(*piece, ShapeOr(part.Shape, fallback), part.Size, look);
  }
}

// The collider goes on the pick-up's root, apart from the model objects below it, so the radius
// that collects is independent of the drawn size.
engine::SphereCollider* AddTrigger(engine::SceneObject& object, float radius) {
  auto* sphere = object.AddComponent<engine::SphereCollider>();
  sphere->SetRadius(radius);
  sphere->SetIsTrigger(true);
  return sphere;
}

// Both racers' models are built into every instance, side by side under one root, and the list
// handed to StageMaterial lets it reach either. Nothing here hides one of them.
engine::SceneObject* BuildMaterial(engine::World& world, const MaterialTuning& t,
                                   const engine::MaterialPtr& playerLook,
                                   const engine::MaterialPtr& comLook) {
  engine::SceneObject* root = world.CreateObject("Material");
  auto* material = root->AddComponent<StageMaterial>();
  material->m_Collider = AddTrigger(*root, t.TriggerRadius);
  material->m_value = t.Value;
  // Taken from the root, whose scale ModelSize never touches, since that size goes into the shapes
  // below it.
  material->m_DefaultScale = root->GetTransform().LocalScale();
  engine::SceneObject* player = parts::Child(*root, "Player");
  BuildModel(*player, t.PlayerModel, ShapeOr(t.PlayerShape, engine::PrimitiveShape::Sphere),
             t.ModelSize, playerLook);
  engine::SceneObject* com = parts::Child(*root, "Com1");
  BuildModel(*com, t.Com1Model, ShapeOr(t.Com1Shape, engine::PrimitiveShape::Box), t.ModelSize,
             comLook);
  // The player's model is at index 0 and Com1's at index 1. The list carries no racer key, so keep
  // this order in step with whatever reads it.
  material->m_BridgePasserAnotherModelList = {player, com};
  return root;
}

engine::SceneObject* BuildCommonMaterial(engine::World& world, const CommonMaterialTuning& t,
                                         const engine::MaterialPtr& look) {
  engine::SceneObject* root = world.CreateObject("CommonMaterial");
  auto* material = root->AddComponent<StageCommonMaterial>();
  material->m_Collider = AddTrigger(*root, t.TriggerRadius);
  material->m_value = t.Value;
  material->m_DefaultScale = root->GetTransform().LocalScale();
  engine::SceneObject* model = parts::Child(*root, "Model");
  BuildModel(*model, t.Model, engine::PrimitiveShape::Sphere, t.ModelSize, look);
  return root;
}
}  // namespace

// Tuning is read and the looks are painted once, at registration, not per pick-up. Later changes
// to the data therefore do not reach templates that are already registered.
void RegisterMaterialTemplates() {
  MaterialTuning material;
  parts::ReadTuning("Templates/Material", [&](const settings::JsonReader& in) {
    in.Read("TriggerRadius", material.TriggerRadius, kMinFelt, kMaxLength);
    in.Read("ModelSize", material.ModelSize, 0.0f, kMaxLength);
    in.Read("Value", material.Value, 0, kMaxValue);
    ReadShape(in, "PlayerShape", material.PlayerShape);
    ReadShape(in, "Com1Shape", material.Com1Shape);
    ReadModel(in, "PlayerModel", material.PlayerModel);
    ReadModel(in, "Com1Model", material.Com1Model);
  });
  CommonMaterialTuning common;
  parts::ReadTuning("Templates/CommonMaterial", [&](const settings::JsonReader& in) {
    in.Read("TriggerRadius", common.TriggerRadius, kMinFelt, kMaxLength);
    in.Read("ModelSize", common.ModelSize, 0.0f, kMaxLength);
    in.Read("Value", common.Value, 0, kMaxValue);
    parts::ReadColor(in, "Color", common.Color);
    ReadModel(in, "Model", common.Model);
  });

  const auto colors = StageSettings::BridgePasserData::Shipped();
  // Without the shipped colour table both racers get the default ColorF, and registration still
  // goes through; the models then differ by shape alone.
  const auto tint = [&](GameDefine::BridgePasser passer) {
    return colors ? colors->GetBridgePasserBaseColor(passer).ToColorF() : engine::ColorF{};
  };
  const auto playerLook = parts::Paint("MaterialPlayer", tint(GameDefine::BridgePasser::Player));
  const auto comLook = parts::Paint("MaterialCom1", tint(GameDefine::BridgePasser::Com1));
  const auto commonLook = parts::Paint("CommonMaterial", common.Color);
  // Dozens on every section: their shadows would cost more than they show.
  for (const auto& look : {playerLook, comLook, commonLook}) look->SetCastsShadow(false);

  // Captured by value because the builder runs long after these locals are gone. The looks are
  // handles, so every instance is drawn with the same few materials, and changing one look changes
  // all pick-ups that use it.
  engine::Templates::Register(std::string(kMaterialTemplate), [=](engine::World& w) {
    return BuildMaterial(w, material, playerLook, comLook);
  });
  engine::Templates::Register(std::string(kCommonMaterialTemplate), [=](engine::World& w) {
    return BuildCommonMaterial(w, common, commonLook);
  });
}

// Waits with its set-up until the template names are filled in.
StageMaterialManager* AddStageMaterialManager(engine::SceneObject& object) {
  // Has to be opened before AddComponent and stay open until the function returns; otherwise the
  // manager could set itself up while both names are still empty.
  engine::BuildScope scope(object.GetWorld());
  auto* manager = object.AddComponent<StageMaterialManager>();
  // These are the same keys that RegisterMaterialTemplates registers under, so registration must
  // have run before the manager creates its first pick-up.
  manager->m_StageMaterialTemplate = std::string(kMaterialTemplate);
  manager->m_StageCommonMaterial = std::string(kCommonMaterialTemplate);
  return manager;
}

}  // namespace content
