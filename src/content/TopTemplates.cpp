#include "content/TopTemplates.h"

#include <memory>
#include <string>

#include "content/CourseTemplateParts.h"
#include "content/TemplateNames.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "feedback/EffectParam.h"
#include "motion/ObjectTilt.h"
#include "settings/BridgePasserData.h"
#include "tops/SpinningTopCom.h"
#include "tops/SpinningTopComParam.h"
#include "tops/SpinningTopFightArea.h"
#include "tops/SpinningTopPlayer.h"
#include "tops/SpinningTopPlayerParam.h"
#include "tops/SpinningTopScaler.h"

namespace content {
namespace {
using engine::Vec3;
using BridgePasser = GameDefine::BridgePasser;

struct TopTuning {
  float BodyRadius = 0.5f;
  float FightAreaRadius = 0.75f;
  float Mass = 1;
  float Drag = 1.5f;
  float SleepLinearThreshold = 0.3f;
  float SleepAngularThreshold = 0.5f;
  float TiltAngle = 18;
  float TiltTime = 0.15f;
  float LabelHeight = 2;
  float CollideEffectHeight = 0.6f;
  float LevelUpEffectHeight = 0.1f;
  engine::ColorF StemColor{0.96f, 0.96f, 0.96f, 1};
};

TopTuning LoadTuning() {
  TopTuning t;
  parts::ReadTuning(kTopTemplateTuning, [&](const settings::JsonReader& in) {
    in.Read("BodyRadius", t.BodyRadius);
    in.Read("FightAreaRadius", t.FightAreaRadius);
    in.Read("Mass", t.Mass);
    in.Read("Drag", t.Drag);
    in.Read("SleepLinearThreshold", t.SleepLinearThreshold);
    in.Read("SleepAngularThreshold", t.SleepAngularThreshold);
    in.Read("TiltAngle", t.TiltAngle);
    in.Read("TiltTime", t.TiltTime);
    in.Read("LabelHeight", t.LabelHeight);
    in.Read("CollideEffectHeight", t.CollideEffectHeight);
    in.Read("LevelUpEffectHeight", t.LevelUpEffectHeight);
    parts::ReadColor(in, "StemColor", t.StemColor);
  });
  return t;
}

// What both racers' templates hold, handed to the racer component that owns them.
struct TopParts {
  engine::SceneObject* root = nullptr;
  engine::Rigidbody* rigid = nullptr;
  engine::SphereCollider* body = nullptr;
  engine::Transform* rotRoot = nullptr;
  SpinningTop::SpinningTopScaler* scaler = nullptr;
  SpinningTop::SpinningTopFightArea* fightArea = nullptr;
  ObjectTilt* tilt = nullptr;
  engine::Transform* labelPoint = nullptr;
  std::vector<engine::Transform*> effectAnchors;
};

// The pivot is the ground contact, so the lean tips the top about its point and the targets of
// the computer's route lie at the root's height.
TopParts BuildTop(engine::World& world, const char* name, const TopTuning& t,
                  const engine::ColorF& color, const engine::ColorF& accent) {
  TopParts p;
  p.root = world.CreateObject(name);
  const float r = t.BodyRadius;

  p.rigid = p.root->AddComponent<engine::Rigidbody>();
  p.rigid->SetMass(t.Mass);
  p.rigid->SetDrag(t.Drag);
  p.rigid->SetConstraints(engine::kFreezeRotation);
  p.rigid->SetCollisionDetection(engine::CollisionDetectionMode::Continuous);
  p.rigid->SetSleepThresholds(t.SleepLinearThreshold, t.SleepAngularThreshold);
  p.body = p.root->AddComponent<engine::SphereCollider>();
  p.body->SetRadius(r);
  p.body->SetCenter({0, r, 0});

  engine::SceneObject* scale = parts::Child(*p.root, "Model");
  p.scaler = p.root->AddComponent<SpinningTop::SpinningTopScaler>();
  p.scaler->m_Target = &scale->GetTransform();
  p.scaler->m_ScaleDirection = Vec3(1);

  engine::SceneObject* tiltObject = parts::Child(*scale, "Tilt");
  p.tilt = tiltObject->AddComponent<ObjectTilt>();
  p.tilt->m_TiltAngle = t.TiltAngle;
  p.tilt->m_TiltTime = t.TiltTime;

  engine::SceneObject* rot = parts::Child(*tiltObject, "Spin");
  p.rotRoot = &rot->GetTransform();
  const auto bodyLook = parts::Paint(std::string(name) + "Body", color);
  const auto rimLook = parts::Paint(std::string(name) + "Rim", accent);
  const auto stemLook = parts::Paint(std::string(name) + "Stem", t.StemColor);
  // A cone standing on its tip, a rim disc over it and a short stem on top.
  engine::SceneObject* cone = parts::Child(*rot, "Cone", {0, r * 0.7f, 0});
  cone->GetTransform().SetLocalEulerAngles({180, 0, 0});
  parts::AddShape(*cone, engine::PrimitiveShape::Cone, {2 * r, 1.4f * r, 2 * r}, bodyLook);
  engine::SceneObject* rim = parts::Child(*rot, "Rim", {0, r * 1.45f, 0});
  parts::AddShape(*rim, engine::PrimitiveShape::Cylinder, {2.2f * r, 0.15f * r, 2.2f * r}, rimLook);
  engine::SceneObject* stem = parts::Child(*rot, "Stem", {0, r * 1.85f, 0});
  parts::AddShape(*stem, engine::PrimitiveShape::Cylinder, {0.3f * r, 0.7f * r, 0.3f * r},
                  stemLook);
  p.labelPoint = &parts::Child(*scale, "LabelPoint", {0, t.LabelHeight, 0})->GetTransform();

  engine::SceneObject* area = parts::Child(*p.root, "FightArea");
  auto* trigger = area->AddComponent<engine::SphereCollider>();
  trigger->SetRadius(t.FightAreaRadius);
  trigger->SetCenter({0, r, 0});
  trigger->SetIsTrigger(true);
  p.fightArea = area->AddComponent<SpinningTop::SpinningTopFightArea>();

  // One anchor per effect type; the collision and the two level-ups are the ones used.
  engine::SceneObject* anchors = parts::Child(*p.root, "EffectPoints");
  const auto anchor = [&](const char* anchorName, float y) {
    return &parts::Child(*anchors, anchorName, {0, y, 0})->GetTransform();
  };
  engine::Transform* ground = anchor("Ground", 0);
  p.effectAnchors = {ground,
                     ground,
                     ground,
                     anchor("Collide", t.CollideEffectHeight),
                     anchor("PlayerLevelUp", t.LevelUpEffectHeight),
                     anchor("ComLevelUp", t.LevelUpEffectHeight),
                     ground};
  return p;
}

template <typename Top>
void Wire(Top& top, const TopParts& p, BridgePasser passer) {
  top.m_BridgePasser = passer;
  top.m_Rigid = p.rigid;
  top.m_RotRoot = p.rotRoot;
  top.m_ColliderList = {p.body};
  top.m_Scaler = p.scaler;
  top.m_LevelLabelPoint = p.labelPoint;
  top.m_FightArea = p.fightArea;
  top.m_EffectInstancePosList = p.effectAnchors;
  top.m_ObjectTilt = p.tilt;
}

struct Colors {
  engine::ColorF base[2] = {{0.22f, 0.52f, 1, 1}, {0.93f, 0.28f, 0.24f, 1}};
  engine::ColorF accent[2] = {{0.67f, 0.83f, 1, 1}, {1, 0.75f, 0.66f, 1}};
};

Colors LoadColors() {
  Colors c;
  if (auto data = StageSettings::BridgePasserData::Shipped()) {
    for (BridgePasser passer : {BridgePasser::Player, BridgePasser::Com1}) {
      const int i = static_cast<int>(passer);
      c.base[i] = data->GetBridgePasserBaseColor(passer).ToColorF();
      c.accent[i] = data->GetBridgePasserAccentColor(passer).ToColorF();
    }
  }
  return c;
}

}  // namespace

void RegisterTopTemplates() {
  const TopTuning tuning = LoadTuning();
  const Colors colors = LoadColors();
  std::shared_ptr<const SpinningTop::SpinningTopPlayerParam> playerParam =
      SpinningTop::SpinningTopPlayerParam::Load(kPlayerParamAsset);
  std::shared_ptr<const SpinningTop::SpinningTopComParam> comParam =
      SpinningTop::SpinningTopComParam::Load(kComParamAsset);

  engine::Templates::Register(
      std::string(kPlayerTopTemplate), [tuning, colors, playerParam](engine::World& world) {
        const int i = static_cast<int>(BridgePasser::Player);
        TopParts p = BuildTop(world, "SpinningTopPlayer", tuning, colors.base[i], colors.accent[i]);
        auto* top = p.root->AddComponent<SpinningTop::SpinningTopPlayer>();
        Wire(*top, p, BridgePasser::Player);
        top->m_PlayerParam = playerParam;
        return p.root;
      });
  engine::Templates::Register(
      std::string(kComTopTemplate), [tuning, colors, comParam](engine::World& world) {
        const int i = static_cast<int>(BridgePasser::Com1);
        TopParts p = BuildTop(world, "SpinningTopCom", tuning, colors.base[i], colors.accent[i]);
        auto* top = p.root->AddComponent<SpinningTop::SpinningTopCom>();
        Wire(*top, p, BridgePasser::Com1);
        top->m_ComParam = comParam;
        return p.root;
      });
}

}  // namespace content
