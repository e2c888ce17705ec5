// The bridge and what stands on it: walls and enemies.
#include <algorithm>
#include <memory>
#include <vector>

#include "content/CourseTemplateParts.h"
#include "content/TemplateNames.h"
#include "course/BridgeGateBeam.h"
#include "course/Enemy.h"
#include "course/EnemyBreakArea.h"
#include "course/StageBridge.h"
#include "course/Wall.h"
#include "course/WallBreakArea.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "motion/ObjectPopup.h"
#include "settings/BridgePasserData.h"
#include "tops/SpinningTopScaler.h"

namespace content {
namespace {
using engine::Vec3;
using parts::kMaxDegrees;
using parts::kMaxLength;
using parts::kMaxSeconds;
using parts::kMinFelt;

constexpr int kMaxSpikes = 24;

struct BridgeTuning {
  // The deck fills the section's bridge opening.
  float DeckWidth = 3;
  float RailHeight = 1;
  float RailThickness = 0.3f;
  float GateHeight = 2.5f;
  float GateDepth = 0.5f;
  // Seen only: the plank is thinner than the deck's collider, and the gates get posts and a
  // beam in the owner's colour.
  float PlankThickness = 0.3f;
  float GatePostWidth = 0.3f;
  float GateBeamHeight = 0.35f;
  // Room before the first obstacle and after the last one's slot.
  float ObstacleStartOffset = 4;
  float ObstacleEndOffset = 4;
  engine::ColorF DeckColor{1, 1, 1, 1};
  engine::ColorF GateColor{1, 1, 1, 0.125f};
};

struct WallTuning {
  Vec3 Size{2.8f, 2, 0.6f};
  // Depth of the break area in front of the wall.
  float BreakAreaDepth = 1.2f;
  // The level label's anchor above the wall's top.
  float LabelHeight = 0.6f;
};

struct EnemyTuning {
  float RotSpeed = 360;
  float BodyRadius = 0.7f;
  float BodyHeight = 1.4f;
  float BreakAreaRadius = 1.2f;
  float LabelHeight = 2.6f;
  // Knocked off: flies to this pose relative to where it stood (x mirrored half of the time).
  float BlowOffTime = 0.8f;
  Vec3 BlowOffPos{5, 4, 3};
  Vec3 BlowOffRot{0, 720, 90};
  Vec3 BlowOffScale{0.2f, 0.2f, 0.2f};
  // Recoil from a weaker top: a short push back and tilt that returns to rest.
  float KnockBackTime = 0.35f;
  float KnockBackDistance = 0.4f;
  float KnockBackTilt = 20;
  engine::ColorF BodyColor{0.28f, 0.24f, 0.38f, 1};
  engine::ColorF CapColor{1, 0.77f, 0.22f, 1};
  engine::ColorF SpikeColor{0.86f, 0.88f, 0.92f, 1};
  int SpikeCount = 8;
  float SpikeLength = 0.55f;
};

BridgeTuning LoadBridge() {
  BridgeTuning t;
  parts::ReadTuning("Templates/Bridge", [&](const settings::JsonReader& in) {
    in.Read("DeckWidth", t.DeckWidth, 0.1f, 100.0f);
    // Rails and gates are felt: a flat one would let the racers through or off.
    in.Read("RailHeight", t.RailHeight, kMinFelt, kMaxLength);
    in.Read("RailThickness", t.RailThickness, kMinFelt, kMaxLength);
    in.Read("GateHeight", t.GateHeight, kMinFelt, kMaxLength);
    in.Read("GateDepth", t.GateDepth, kMinFelt, kMaxLength);
    in.Read("PlankThickness", t.PlankThickness, 0.0f, kMaxLength);
    in.Read("GatePostWidth", t.GatePostWidth, 0.0f, kMaxLength);
    in.Read("GateBeamHeight", t.GateBeamHeight, 0.0f, kMaxLength);
    in.Read("ObstacleStartOffset", t.ObstacleStartOffset, -100.0f, 100.0f);
    in.Read("ObstacleEndOffset", t.ObstacleEndOffset, -100.0f, 100.0f);
    parts::ReadColor(in, "DeckColor", t.DeckColor);
    parts::ReadColor(in, "GateColor", t.GateColor);
  });
  return t;
}

WallTuning LoadWall() {
  WallTuning t;
  parts::ReadTuning("Templates/Wall", [&](const settings::JsonReader& in) {
    in.Read("Size", t.Size, 0.01f, 100.0f);
    in.Read("BreakAreaDepth", t.BreakAreaDepth, kMinFelt, kMaxLength);
    in.Read("LabelHeight", t.LabelHeight, -kMaxLength, kMaxLength);
  });
  return t;
}

EnemyTuning LoadEnemy() {
  EnemyTuning t;
  parts::ReadTuning("Templates/Enemy", [&](const settings::JsonReader& in) {
    in.Read("RotSpeed", t.RotSpeed, -kMaxDegrees, kMaxDegrees);
    in.Read("BodyRadius", t.BodyRadius, 0.05f, 50.0f);
    in.Read("BodyHeight", t.BodyHeight, kMinFelt, kMaxLength);
    in.Read("BreakAreaRadius", t.BreakAreaRadius, kMinFelt, kMaxLength);
    in.Read("LabelHeight", t.LabelHeight, -kMaxLength, kMaxLength);
    in.Read("BlowOffTime", t.BlowOffTime, 0.0f, kMaxSeconds);
    in.Read("BlowOffPos", t.BlowOffPos, -kMaxLength, kMaxLength);
    in.Read("BlowOffRot", t.BlowOffRot, -kMaxDegrees, kMaxDegrees);
    in.Read("BlowOffScale", t.BlowOffScale, 0.0f, kMaxLength);
    in.Read("KnockBackTime", t.KnockBackTime, 0.0f, kMaxSeconds);
    in.Read("KnockBackDistance", t.KnockBackDistance, -kMaxLength, kMaxLength);
    in.Read("KnockBackTilt", t.KnockBackTilt, -kMaxDegrees, kMaxDegrees);
    parts::ReadColor(in, "BodyColor", t.BodyColor);
    parts::ReadColor(in, "CapColor", t.CapColor);
    parts::ReadColor(in, "SpikeColor", t.SpikeColor);
    in.Read("SpikeCount", t.SpikeCount, 0, kMaxSpikes);
    in.Read("SpikeLength", t.SpikeLength, 0.0f, kMaxLength);
  });
  return t;
}

// A part stretched along the bridge: its root's z scale is the bridge length,
// the box is a unit-long child starting at the bridge's start.
// A seenHeight above 0 draws only the top that high of the felt box.
engine::MeshRenderer* StretchedBox(engine::SceneObject& bridge, StageBridge& owner,
                                   std::string name, const Vec3& center, const Vec3& size,
                                   const engine::MaterialPtr& look, float seenHeight = 0) {
  engine::SceneObject* root = parts::Child(bridge, name + "Root");
  owner.m_LengthTargetList.push_back(&root->GetTransform());
  if (seenHeight <= 0 || seenHeight >= size.y) {
    engine::SceneObject* box = parts::SolidBox(*root, std::move(name), {center.x, center.y, 0.5f},
                                               {size.x, size.y, 1}, look);
    return box->GetComponent<engine::MeshRenderer>();
  }
  engine::SceneObject* box = parts::Child(*root, std::move(name), {center.x, center.y, 0.5f});
  parts::AddBoxCollider(*box, {size.x, size.y, 1});
  engine::SceneObject* seen = parts::Child(*box, "Look", {0, (size.y - seenHeight) * 0.5f, 0});
  return parts::AddShape(*seen, engine::PrimitiveShape::Box, {size.x, seenHeight, 1}, look);
}

engine::Collider* Gate(engine::SceneObject& bridge, StageBridge& owner, std::string name, float z,
                       const BridgeTuning& t, const engine::MaterialPtr& look,
                       const engine::MaterialPtr& frameLook) {
  engine::SceneObject* gate = parts::Child(bridge, std::move(name), {0, t.GateHeight * 0.5f, z});
  // The gate's z scale is its depth: the bridge places its end gate by it.
  gate->GetTransform().SetLocalScale({1, 1, t.GateDepth});
  const Vec3 size{t.DeckWidth, t.GateHeight, 1};
  engine::MeshRenderer* panel = parts::AddShape(*gate, engine::PrimitiveShape::Box, size, look);
  // Posts on the rails and a beam over the opening, tinted with the deck: whose gate it is.
  const float postX = t.DeckWidth * 0.5f + t.RailThickness * 0.5f;
  const float postHeight = t.GateHeight + t.GateBeamHeight;
  for (float side : {-1.0f, 1.0f}) {
    engine::SceneObject* post = parts::Child(*gate, side < 0 ? "LeftPost" : "RightPost",
                                             {side * postX, (postHeight - t.GateHeight) * 0.5f, 0});
    owner.m_ColorChangeTargetList.push_back(parts::AddShape(
        *post, engine::PrimitiveShape::Box, {t.GatePostWidth, postHeight, 1.2f}, frameLook));
  }
  engine::SceneObject* beam =
      parts::Child(*gate, "Beam", {0, t.GateHeight * 0.5f + t.GateBeamHeight * 0.5f, 0});
  owner.m_ColorChangeTargetList.push_back(
      parts::AddShape(*beam, engine::PrimitiveShape::Box,
                      {2 * postX + t.GatePostWidth, t.GateBeamHeight, 1.2f}, frameLook));
  auto* thinning = gate->AddComponent<BridgeGateBeam>();
  thinning->m_Beam = &beam->GetTransform();
  thinning->m_Panel = panel;
  thinning->m_HalfWidth = postX;
  return parts::AddBoxCollider(*gate, size);
}

engine::SceneObject* BuildBridge(engine::World& world, const BridgeTuning& t,
                                 const StageSettings::BridgePasserData* colors) {
  engine::SceneObject* root = world.CreateObject("Bridge");
  auto* bridge = root->AddComponent<StageBridge>();
  bridge->m_BridgePasserData = colors;
  bridge->m_MaterialInstanceStartPointOffset = t.ObstacleStartOffset;
  bridge->m_MaterialInstanceEndPointOffset = t.ObstacleEndOffset;

  const auto deckLook = parts::Paint("BridgeDeck", t.DeckColor);
  deckLook->SetPattern(engine::SurfacePattern::Tiles);
  deckLook->SetGround(true);
  bridge->m_ColorChangeTargetList.push_back(StretchedBox(
      *root, *bridge, "Deck", {0, -0.5f, 0}, {t.DeckWidth, 1, 1}, deckLook, t.PlankThickness));
  const float railX = t.DeckWidth * 0.5f + t.RailThickness * 0.5f;
  for (float side : {-1.0f, 1.0f})
    bridge->m_ColorChangeTargetList.push_back(StretchedBox(
        *root, *bridge, side < 0 ? "LeftRail" : "RightRail", {side * railX, t.RailHeight * 0.5f, 0},
        {t.RailThickness, t.RailHeight, 1}, deckLook));

  const auto gateLook = parts::Paint("BridgeGate", t.GateColor, true);
  bridge->m_StartGate =
      Gate(*root, *bridge, "StartGate", t.GateDepth * 0.5f, t, gateLook, deckLook);
  bridge->m_EndGate = Gate(*root, *bridge, "EndGate", t.GateDepth * 0.5f, t, gateLook, deckLook);
  bridge->m_MaterialInstanceStartPoint = &parts::Child(*root, "ObstacleStart")->GetTransform();
  return root;
}

engine::SceneObject* BuildWall(engine::World& world, const WallTuning& t,
                               const StageSettings::BridgePasserData* colors,
                               const std::vector<engine::MaterialPtr>& looks) {
  engine::SceneObject* root = world.CreateObject("Wall");
  auto* wall = root->AddComponent<Wall>();
  wall->m_BridgePasserData = colors;
  wall->m_MaterialList = looks;

  engine::SceneObject* block =
      parts::SolidBox(*root, "Block", {0, t.Size.y * 0.5f, t.Size.z * 0.5f}, t.Size,
                      looks.empty() ? nullptr : looks.front());
  wall->m_ColorChangeTargetList.push_back(block->GetComponent<engine::MeshRenderer>());

  // In front of the wall (towards the bridge's start), so a top pressing on it
  // stays inside.
  engine::SceneObject* area =
      parts::Child(*root, "BreakArea", {0, t.Size.y * 0.5f, -t.BreakAreaDepth * 0.5f + 0.1f});
  parts::AddBoxCollider(*area, {t.Size.x, t.Size.y, t.BreakAreaDepth}, Vec3(0), true);
  wall->m_BreakArea = area->AddComponent<WallBreakArea>();

  wall->m_EffectPlayPoint =
      &parts::Child(*root, "EffectPoint", {0, t.Size.y * 0.5f, 0})->GetTransform();
  wall->m_WallBreakEffectPlayPoint =
      &parts::Child(*root, "WallBreakEffectPoint", {0, t.Size.y * 0.5f, 0})->GetTransform();
  wall->m_LevelLabelPoint =
      &parts::Child(*root, "LevelLabelPoint", {0, t.Size.y + t.LabelHeight, 0})->GetTransform();
  return root;
}
// A curve over the pop's time ratio 0..1.
engine::EaseCurve Flat(float v) {
  return engine::EaseCurve::Constant(0, 1, v);
}
// Leaves 0, peaks at `peak` a third of the way, and settles back to 0.
engine::EaseCurve Bump(float peak) {
  engine::EaseCurve c;
  c.AddKey(0, 0);
  c.AddKey(0.3f, peak);
  c.AddKey(1, 0);
  return c;
}

engine::SceneObject* BuildEnemy(engine::World& world, const EnemyTuning& t) {
  engine::SceneObject* root = world.CreateObject("Enemy");
  auto* enemy = root->AddComponent<Enemy>();
  enemy->m_RotSpeed = t.RotSpeed;

  // Nested so the flight, the recoil and the level size never write the same transform.
  engine::SceneObject* flight = parts::Child(*root, "BlowOff");
  auto* blowOff = flight->AddComponent<ObjectPopup>();
  blowOff->_isCurrentTransToStartTransData = true;
  blowOff->_stopTransData = {t.BlowOffPos, t.BlowOffRot, t.BlowOffScale};
  blowOff->_time = t.BlowOffTime;
  // Up fast, then drifting out: y runs along 2 - t times the straight line.
  blowOff->_posCurve = {Flat(1), engine::EaseCurve::Linear(0, 2, 1, 1), Flat(1)};
  blowOff->_rotCurve = {Flat(1), Flat(1), Flat(1)};
  blowOff->_scaleCurve = {Flat(1), Flat(1), Flat(1)};
  enemy->m_BlowOffStaging = blowOff;

  engine::SceneObject* recoil = parts::Child(*flight, "KnockBack");
  auto* knockBack = recoil->AddComponent<ObjectPopup>();
  knockBack->_isCurrentTransToStartTransData = true;
  knockBack->_isCurrentTransToStopTransData = true;
  knockBack->_time = t.KnockBackTime;
  // Start and stop are the rest pose, so the zero-start axes follow the bump curves themselves.
  knockBack->_posCurve.Z = Bump(t.KnockBackDistance);
  knockBack->_rotCurve.X = Bump(t.KnockBackTilt);
  knockBack->_scaleCurve = {Flat(1), Flat(1), Flat(1)};
  enemy->m_KnockBackStaging = knockBack;

  engine::SceneObject* model = parts::Child(*recoil, "Model");
  auto* scaler = root->AddComponent<SpinningTop::SpinningTopScaler>();
  scaler->m_Target = &model->GetTransform();
  enemy->m_Scaler = scaler;

  engine::SceneObject* rot = parts::Child(*model, "Rot");
  enemy->m_RotRoot = &rot->GetTransform();
  // A spiked top: standing on its tip, a rim of spikes at its widest, a crown and a spike on top.
  const float h = t.BodyHeight, d = t.BodyRadius * 2;
  const float rimY = h * 0.55f;
  const auto bodyLook = parts::Paint("EnemyBody", t.BodyColor);
  bodyLook->SetPattern(engine::SurfacePattern::Outline);
  const auto capLook = parts::Paint("EnemyCap", t.CapColor);
  capLook->SetPattern(engine::SurfacePattern::SpinBands);
  const auto spikeLook = parts::Paint("EnemySpike", t.SpikeColor);
  engine::SceneObject* body = parts::Child(*rot, "Body", {0, rimY * 0.5f, 0});
  body->GetTransform().SetLocalEulerAngles({180, 0, 0});
  parts::AddShape(*body, engine::PrimitiveShape::Cone, {d, rimY, d}, bodyLook);
  engine::SceneObject* rim = parts::Child(*rot, "Rim", {0, rimY, 0});
  parts::AddShape(*rim, engine::PrimitiveShape::Torus, {d * 1.05f, 0.5f, d * 1.05f}, capLook);
  engine::SceneObject* crown = parts::Child(*rot, "Crown", {0, rimY + (h - rimY) * 0.5f, 0});
  parts::AddShape(*crown, engine::PrimitiveShape::Cone, {d * 0.9f, h - rimY, d * 0.9f}, bodyLook);
  engine::SceneObject* cap = parts::Child(*rot, "Cap", {0, h, 0});
  parts::AddShape(*cap, engine::PrimitiveShape::Cone, {0.25f, t.SpikeLength, 0.25f}, spikeLook);
  const int spikes = std::clamp(t.SpikeCount, 0, kMaxSpikes);
  for (int i = 0; i < spikes; ++i) {
    const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(spikes);
    engine::SceneObject* pivot = parts::Child(*rot, "SpikePivot", {0, rimY, 0});
    pivot->GetTransform().SetLocalEulerAngles({0, angle, 0});
    // Laid along +x: the cone's tip points out of the rim.
    engine::SceneObject* spike =
        parts::Child(*pivot, "Spike", {t.BodyRadius + t.SpikeLength * 0.4f, 0, 0});
    spike->GetTransform().SetLocalEulerAngles({0, 0, -90});
    parts::AddShape(*spike, engine::PrimitiveShape::Cone, {0.26f, t.SpikeLength, 0.26f}, spikeLook);
  }

  engine::SceneObject* block = parts::Child(*model, "BlockArea", {0, t.BodyHeight * 0.5f, 0});
  auto* capsule = block->AddComponent<engine::CapsuleCollider>();
  capsule->SetRadius(t.BodyRadius);
  capsule->SetHeight(std::max(t.BodyHeight, t.BodyRadius * 2));
  enemy->m_BlockArea = block;

  engine::SceneObject* area = parts::Child(*model, "BreakArea", {0, t.BodyHeight * 0.5f, 0});
  auto* sphere = area->AddComponent<engine::SphereCollider>();
  sphere->SetRadius(t.BreakAreaRadius);
  sphere->SetIsTrigger(true);
  enemy->m_BreakArea = area->AddComponent<EnemyBreakArea>();

  enemy->m_LevelLabelPoint =
      &parts::Child(*root, "LevelLabelPoint", {0, t.LabelHeight, 0})->GetTransform();
  enemy->m_EffectPlayPoint =
      &parts::Child(*root, "EffectPoint", {0, t.BodyHeight * 0.5f, 0})->GetTransform();
  return root;
}
}  // namespace

void RegisterBridgeTemplates() {
  const BridgeTuning bridge = LoadBridge();
  const WallTuning wall = LoadWall();
  const EnemyTuning enemy = LoadEnemy();
  // Shared for the run, so the raw pointers the components keep stay valid.
  static std::shared_ptr<const StageSettings::BridgePasserData> colors;
  colors = StageSettings::BridgePasserData::Shipped();
  const StageSettings::BridgePasserData* colorTable = colors.get();

  std::vector<engine::MaterialPtr> wallLooks;
  for (auto passer : {GameDefine::BridgePasser::Player, GameDefine::BridgePasser::Com1}) {
    const engine::Rgba32 c =
        colorTable ? colorTable->GetBridgePasserBaseColor(passer) : engine::Rgba32{};
    wallLooks.push_back(parts::Paint(
        passer == GameDefine::BridgePasser::Player ? "WallPlayer" : "WallCom1", c.ToColorF()));
  }

  engine::Templates::Register(std::string(kBridgeTemplate), [bridge, colorTable](engine::World& w) {
    return BuildBridge(w, bridge, colorTable);
  });
  engine::Templates::Register(std::string(kWallTemplate),
                              [wall, colorTable, wallLooks](engine::World& w) {
                                return BuildWall(w, wall, colorTable, wallLooks);
                              });
  engine::Templates::Register(std::string(kEnemyTemplate),
                              [enemy](engine::World& w) { return BuildEnemy(w, enemy); });
}

}  // namespace content
