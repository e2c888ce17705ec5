#include "content/TopTemplates.h"

#include <memory>
#include <string>

#include "content/AnimContent.h"
#include "content/CourseTemplateParts.h"
#include "content/TemplateNames.h"
#include "course/SpinningTopRecovery.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/InterpolatedBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ShadowCaster.h"
#include "feedback/EffectParam.h"
#include "motion/ObjectTilt.h"
#include "motion/ScalePunch.h"
#include "motion/SimpleAnim.h"
#include "records/GhostTop.h"
#include "settings/BridgePasserData.h"
#include "tops/SpinningTopCom.h"
#include "tops/SpinningTopComParam.h"
#include "tops/SpinningTopFightArea.h"
#include "tops/SpinningTopPlayer.h"
#include "tops/SpinningTopPlayerParam.h"
#include "tops/SpinningTopScaler.h"
#include "tops/TouchRacerControl.h"

namespace content {
namespace {
using engine::Vec3;
using parts::kMaxDegrees;
using parts::kMaxLength;
using parts::kMaxSeconds;
using BridgePasser = GameDefine::BridgePasser;

// LoadTuning starts from these values, so a field that no read overwrites keeps the number given
// here. BodyRadius is the base measure: the body collider and the model's proportions are
// multiples of it, while the other lengths stand on their own.
struct TopTuning {
  float BodyRadius = 0.5f;
  // Independent of BodyRadius. The defaults let the area reach 0.25 beyond the body, but raising
  // BodyRadius alone to 0.8 would leave the area inside the body's sphere.
  float FightAreaRadius = 0.75f;
  float Mass = 1;
  float Drag = 1.5f;
  float SleepLinearThreshold = 0.3f;
  float SleepAngularThreshold = 0.5f;
  float TiltAngle = 18;
  float TiltTime = 0.15f;
  // Measured on the scaled model, so the label rises as the racer grows. At the default radius the
  // model ends just under 1, which leaves the label about one unit above it.
  float LabelHeight = 2;
  // Measured from the unscaled root, unlike the label, so the model's growth does not move it.
  float CollideEffectHeight = 0.6f;
  float LevelUpEffectHeight = 0.1f;
  engine::ColorF StemColor{0.96f, 0.96f, 0.96f, 1};  // the handle knob on top
  engine::ColorF TipColor{0.32f, 0.33f, 0.37f, 1};   // the metal point it spins on
  engine::ColorF MarkColor{1, 1, 1, 1};              // stripes that show the spin
  float ShadowStrength = 0.5f;
  float RecoveryFallDepth = 3;
  float RecoveryStuckSeconds = 4;
  float RecoveryStuckDistance = 1;
  float RecoveryBridgeHalfWidth = 2;
};

// The lambda writes straight into t by reference, and the finished copy is returned. The last two
// numbers of a numeric read are its lower and upper bound.
TopTuning LoadTuning() {
  TopTuning t;
  parts::ReadTuning(kTopTemplateTuning, [&](const settings::JsonReader& in) {
    // The lower bound stays above zero because the model's widths and heights are multiplied by
    // this radius; at zero the racer would shrink to a point.
    in.Read("BodyRadius", t.BodyRadius, 0.05f, 50.0f);
    in.Read("FightAreaRadius", t.FightAreaRadius, 0.0f, 100.0f);
    // Kept above zero, since a force on a body without mass has no defined acceleration.
    in.Read("Mass", t.Mass, 0.01f, 10000.0f);
    in.Read("Drag", t.Drag, 0.0f, 100.0f);
    in.Read("SleepLinearThreshold", t.SleepLinearThreshold, 0.0f, kMaxLength);
    in.Read("SleepAngularThreshold", t.SleepAngularThreshold, 0.0f, kMaxDegrees);
    in.Read("TiltAngle", t.TiltAngle, -kMaxDegrees, kMaxDegrees);
    in.Read("TiltTime", t.TiltTime, 0.0f, kMaxSeconds);
    in.Read("LabelHeight", t.LabelHeight, -kMaxLength, kMaxLength);
    in.Read("CollideEffectHeight", t.CollideEffectHeight, -kMaxLength, kMaxLength);
    in.Read("LevelUpEffectHeight", t.LevelUpEffectHeight, -kMaxLength, kMaxLength);
    parts::ReadColor(in, "StemColor", t.StemColor);
    parts::ReadColor(in, "TipColor", t.TipColor);
    parts::ReadColor(in, "MarkColor", t.MarkColor);
    in.Read("ShadowStrength", t.ShadowStrength, 0.0f, 1.0f);
    // At zero a racer resting on the course would be put back again and again.
    in.Read("RecoveryFallDepth", t.RecoveryFallDepth, 0.1f, kMaxLength);
    in.Read("RecoveryStuckSeconds", t.RecoveryStuckSeconds, 0.1f, kMaxSeconds);
    in.Read("RecoveryStuckDistance", t.RecoveryStuckDistance, 0.0f, kMaxLength);
    in.Read("RecoveryBridgeHalfWidth", t.RecoveryBridgeHalfWidth, 0.0f, kMaxLength);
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
  SimpleAnim* levelUpAnim = nullptr;
  ScalePunch* growthPunch = nullptr;
  engine::Transform* labelPoint = nullptr;
  std::vector<engine::Transform*> effectAnchors;
};

// Proportions of the model in body radii, pivot at the tip: a metal point, a wide cone of the
// racer's colour, a lighter rim ring round its shoulder, a crown with stripes, and a knob.
constexpr float kTipHeight = 0.4f, kTipWidth = 0.5f;
constexpr float kBodyBottom = 0.3f, kBodyHeight = 0.85f, kBodyWidth = 2.2f;
constexpr float kRimY = 1.15f, kRimWidth = 2.4f, kRimDepth = 1.0f;
constexpr float kCrownY = 1.2f, kCrownWidth = 1.85f, kCrownHeight = 0.22f;
constexpr float kKnobWidth = 0.36f, kKnobHeight = 0.45f, kKnobBallWidth = 0.46f;
// Few stripes: with many, a frame's turn would look like standing still.
constexpr int kMarkCount = 3;
// Clearly there, clearly not a racer.
constexpr float kGhostAlpha = 0.4f;

// Grey puffs kicked up at the point as the top rolls, by the distance it covers: a trail that
// grows with the speed and stops when the top does. Grey, so that it shows on the light floor.
engine::ParticleSettings Dust(float radius) {
  engine::ParticleSettings dust;
  dust.looping = true;
  dust.rateOverTime = 0;
  dust.rateOverDistance = 1.5f;
  dust.maxParticles = 48;
  dust.lifetimeMin = 0.35f;
  dust.lifetimeMax = 0.6f;
  dust.speedMin = 0.2f;
  dust.speedMax = 0.7f;
  dust.drag = 2;
  dust.shape = engine::ParticleShape::Hemisphere;
  dust.shapeRadius = 0.35f * radius;
  dust.sizeMin = 0.35f * radius;
  dust.sizeMax = 0.6f * radius;
  dust.startColorMin = {0.55f, 0.57f, 0.63f, 0.45f};
  dust.startColorMax = {0.66f, 0.68f, 0.74f, 0.6f};
  dust.sizeOverLifeStart = 0.6f;
  dust.sizeOverLifeEnd = 1.7f;
  dust.colorOverLifeStart = {1, 1, 1, 1};
  dust.colorOverLifeEnd = {1, 1, 1, 0};
  return dust;
}

// The point and the body are round, so they need not turn: only the crown, rim and knob sit on
// the spinning root, and the crown's stripes show the spin. The blob shadow is sized from a flat,
// unseen footprint at the tip: it stays on the ground, grows with the level and keeps still while
// the model leans and spins.
// A see-through copy (the ghost of a best run) casts no shadow.
void BuildLooks(engine::SceneObject& model, engine::SceneObject& tilt, TopParts& p,
                const std::string& name, const TopTuning& t, const engine::ColorF& color,
                const engine::ColorF& accent, float seeThroughAlpha = 1) {
  using engine::PrimitiveShape;
  const float r = t.BodyRadius;
  const bool seeThrough = seeThroughAlpha < 1;
  const auto paint = [&](const char* part, engine::ColorF c) {
    c.a *= seeThroughAlpha;
    auto look = parts::Paint(name + part, c, seeThrough);
    if (seeThrough) look->SetCastsShadow(false);
    return look;
  };
  const auto bodyLook = paint("Body", color);
  bodyLook->SetPattern(engine::SurfacePattern::Outline);

  engine::SceneObject* body = parts::Child(tilt, "Body");
  engine::SceneObject* tip = parts::Child(*body, "Tip", {0, r * kTipHeight * 0.5f, 0});
  tip->GetTransform().SetLocalEulerAngles({180, 0, 0});
  parts::AddShape(*tip, PrimitiveShape::Cone, {kTipWidth * r, kTipHeight * r, kTipWidth * r},
                  paint("Tip", t.TipColor));
  engine::SceneObject* cone =
      parts::Child(*body, "Cone", {0, r * (kBodyBottom + kBodyHeight * 0.5f), 0});
  cone->GetTransform().SetLocalEulerAngles({180, 0, 0});
  parts::AddShape(*cone, PrimitiveShape::Cone, {kBodyWidth * r, kBodyHeight * r, kBodyWidth * r},
                  bodyLook);

  if (!seeThrough) {
    engine::SceneObject* footprint = parts::Child(model, "Shadow");
    auto unseen = parts::Paint(name + "Footprint", {0, 0, 0, 0}, true);
    unseen->SetLit(false);
    parts::AddShape(*footprint, PrimitiveShape::Disc, {kBodyWidth * r, 0.001f, kBodyWidth * r},
                    unseen);
    footprint->AddComponent<engine::ShadowCaster>()->SetStrength(t.ShadowStrength);
    footprint->AddComponent<engine::ParticleEmitter>(Dust(r));
  }

  engine::SceneObject* rot = parts::Child(tilt, "Spin");
  p.rotRoot = &rot->GetTransform();
  engine::SceneObject* rim = parts::Child(*rot, "Rim", {0, r * kRimY, 0});
  const auto rimLook = paint("Rim", accent);
  rimLook->SetPattern(engine::SurfacePattern::SpinBands);
  parts::AddShape(*rim, PrimitiveShape::Torus, {kRimWidth * r, kRimDepth * r, kRimWidth * r},
                  rimLook);
  engine::SceneObject* crown = parts::Child(*rot, "Crown", {0, r * kCrownY, 0});
  parts::AddShape(*crown, PrimitiveShape::Cylinder,
                  {kCrownWidth * r, kCrownHeight * r, kCrownWidth * r}, bodyLook);
  const auto markLook = paint("Mark", t.MarkColor);
  const float crownTop = kCrownY + kCrownHeight * 0.5f;
  for (int i = 0; i < kMarkCount; ++i) {
    engine::SceneObject* mark = parts::Child(*rot, "Mark");
    const float degrees = 360.0f * i / kMarkCount;
    mark->GetTransform().SetLocalEulerAngles({0, degrees, 0});
    engine::SceneObject* stripe =
        parts::Child(*mark, "Stripe", {0, r * (crownTop + 0.01f), r * 0.52f});
    parts::AddShape(*stripe, PrimitiveShape::Box, {0.2f * r, 0.03f * r, 0.62f * r}, markLook);
  }
  const auto knobLook = paint("Knob", t.StemColor);
  engine::SceneObject* stem =
      parts::Child(*rot, "Stem", {0, r * (crownTop + kKnobHeight * 0.5f), 0});
  parts::AddShape(*stem, PrimitiveShape::Cylinder,
                  {kKnobWidth * r, kKnobHeight * r, kKnobWidth * r}, knobLook);
  engine::SceneObject* knob = parts::Child(*rot, "Knob", {0, r * (crownTop + kKnobHeight), 0});
  parts::AddShape(*knob, PrimitiveShape::Sphere,
                  {kKnobBallWidth * r, kKnobBallWidth * r, kKnobBallWidth * r}, knobLook);
}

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

  // Between the growth scale and the lean, so a level-up's squash rides on both.
  engine::SceneObject* squash = parts::Child(*scale, "Squash");
  p.levelUpAnim = AddSimpleAnim(*squash, Looks().topLevelUpSquash, false);
  engine::SceneObject* tiltObject = parts::Child(*squash, "Tilt");
  p.tilt = tiltObject->AddComponent<ObjectTilt>();
  p.tilt->m_TiltAngle = t.TiltAngle;
  p.tilt->m_TiltTime = t.TiltTime;
  // Scale only, beside the lean's rotation; the ghost records the growth scale above it.
  p.growthPunch = tiltObject->AddComponent<ScalePunch>();

  BuildLooks(*scale, *tiltObject, p, name, t, color, accent);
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

// Takes the common base class, so one function serves both racers. The component lands on the
// racer's own object, the root.
void AddRecovery(SpinningTop::SpinningTopBase& top, const TopTuning& t) {
  auto* recovery = top.Owner().AddComponent<SpinningTop::SpinningTopRecovery>();
  recovery->m_Top = &top;
  recovery->m_FallDepth = t.RecoveryFallDepth;
  recovery->m_StuckSeconds = t.RecoveryStuckSeconds;
  recovery->m_StuckDistance = t.RecoveryStuckDistance;
  recovery->m_BridgeHalfWidth = t.RecoveryBridgeHalfWidth;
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
  top.m_LevelUpAnim = p.levelUpAnim;
  top.m_GrowthPunch = p.growthPunch;
  // Drawn between physics states; the body's pose itself is left to the physics.
  p.root->AddComponent<engine::InterpolatedBody>()->AttachRenderers();
}

// Only the looks, lean and spin of the player's top: no body, no collider, no racer.
engine::SceneObject* BuildGhostTop(engine::World& world, const TopTuning& t,
                                   const engine::ColorF& color, const engine::ColorF& accent) {
  engine::SceneObject* root = world.CreateObject("GhostTop");
  engine::SceneObject* model = parts::Child(*root, "Model");
  engine::SceneObject* tilt = parts::Child(*model, "Tilt");
  TopParts p;
  BuildLooks(*model, *tilt, p, "Ghost", t, color, accent, kGhostAlpha);
  auto* ghost = root->AddComponent<GhostTop>();
  ghost->m_Model = &model->GetTransform();
  ghost->m_Tilt = &tilt->GetTransform();
  ghost->m_Spin = p.rotRoot;
  ghost->m_LabelPoint = &parts::Child(*model, "LabelPoint", {0, t.LabelHeight, 0})->GetTransform();
  return root;
}

// Indexed by the numeric value of BridgePasser. There is room for two, so Player and Com1 must be
// 0 and 1; another racer needs longer arrays as well as a place in the loop below.
struct Colors {
  engine::ColorF base[2] = {{0.22f, 0.52f, 1, 1}, {0.93f, 0.28f, 0.24f, 1}};
  engine::ColorF accent[2] = {{0.67f, 0.83f, 1, 1}, {1, 0.75f, 0.66f, 1}};
};

// The built-in colours remain in use when no shipped data is available.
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
        // Before the top, so the top steers by this frame's drag.
        p.root->AddComponent<SpinningTop::TouchRacerControl>();
        auto* top = p.root->AddComponent<SpinningTop::SpinningTopPlayer>();
        Wire(*top, p, BridgePasser::Player);
        top->m_PlayerParam = playerParam;
        AddRecovery(*top, tuning);
        return p.root;
      });
  engine::Templates::Register(
      std::string(kComTopTemplate), [tuning, colors, comParam](engine::World& world) {
        const int i = static_cast<int>(BridgePasser::Com1);
        TopParts p = BuildTop(world, "SpinningTopCom", tuning, colors.base[i], colors.accent[i]);
        auto* top = p.root->AddComponent<SpinningTop::SpinningTopCom>();
        Wire(*top, p, BridgePasser::Com1);
        top->m_ComParam = comParam;
        AddRecovery(*top, tuning);
        return p.root;
      });
  engine::Templates::Register(
      std::string(kGhostTopTemplate), [tuning, colors](engine::World& world) {
        const int i = static_cast<int>(BridgePasser::Player);
        return BuildGhostTop(world, tuning, colors.base[i], colors.accent[i]);
      });
}

}  // namespace content
