// The section, its collider-strip piece and the goal.
#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "content/AnimContent.h"
#include "content/CourseTemplateParts.h"
#include "content/CourseTemplates.h"
#include "content/TemplateNames.h"
#include "course/StageMaterialGenerator.h"
#include "course/StageSection.h"
#include "course/StageSectionColliderGenerator.h"
#include "course/StageSectionGoal.h"
#include "course/StageSectionGoalArea.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "settings/DataSource.h"
#include "settings/SectionTemplateData.h"

namespace content {
namespace {
using engine::Vec3;
using parts::kMaxLength;
using parts::kMinFelt;

// The unseen barrier stands far above the rest of the course.
constexpr float kMaxHeight = 10000;
constexpr int kMaxBannerSquares = 64;

struct SectionTuning {
  float FloorWidth = 12;
  float FloorLength = 30;
  float SideWallHeight = 2;
  float SideWallThickness = 0.5f;
  // Unseen wall above each side wall: a fight throws both tops up and away, far higher than the
  // side walls, and nothing brings a top back once it has left the course.
  float SideBarrierHeight = 40;
  // Across the course, left to right; the slots sit at the floor's far end.
  std::vector<float> BridgeConnectionPointX{-3, 3};
  float BridgeWidth = 3;
  float ColliderHeight = 2;
  float ColliderLength = 1;
  // Slanted pieces beside each bridge mouth that steer a top on a corner into the opening.
  float BridgeFunnelSize = 0.7f;
  // Low enough to leave the racers in sight of the camera behind them.
  float StartColliderHeight = 1;
  // Drawn lower than it is felt, so the racers standing behind it show whole.
  float StartColliderSeenHeight = 0.3f;
  float MaterialHeight = 0.5f;
  engine::ColorF FloorColor{0.85f, 0.87f, 0.9f, 1};
  engine::ColorF WallColor{0.55f, 0.6f, 0.68f, 1};
  // Painted lines along the floor's edges: they stream past and show the speed.
  float EdgeLineWidth = 0.25f;
  float EdgeLineInset = 0.6f;
  engine::ColorF EdgeLineColor{0.7f, 0.75f, 0.84f, 1};
  // The material grid is the stage data's business: its sizes come from the
  // data side.
  StageSettings::SectionTemplateData Grid;
};

struct GoalTuning {
  float FloorWidth = 12;
  float FloorLength = 12;
  float WallHeight = 2;
  float WallThickness = 0.5f;
  // The trigger spans the floor's width from AreaStart to AreaEnd along z.
  float AreaStart = 1;
  float AreaEnd = 3;
  float AreaHeight = 3;
  Vec3 Point{0, 0.5f, 7};
  engine::ColorF FloorColor{0.85f, 0.87f, 0.9f, 1};
  engine::ColorF LineColor{1, 0.85f, 0.2f, 1};
  engine::ColorF WallColor{0.55f, 0.6f, 0.68f, 1};
  // The arch over the goal line: seen only, standing on the side walls.
  float ArchHeight = 3.2f;
  // Along z from the goal line: a little before it keeps the arch out of the camera's view
  // once the winner stands on the goal point.
  float ArchOffset = -0.75f;
  float ArchPillarWidth = 0.7f;
  float ArchBannerHeight = 1;
  // Degrees the banner leans back at its top: the race camera looks down on it from high behind.
  float ArchBannerTilt = 0;
  int ArchBannerSquares = 12;
  // Rows of the checkered line on the floor under the arch, each this deep.
  int FinishLineRows = 2;
  float FinishLineRowDepth = 0.5f;
  engine::ColorF ArchColor{1, 0.69f, 0.16f, 1};
  engine::ColorF CheckerDarkColor{0.12f, 0.12f, 0.16f, 1};
  engine::ColorF CheckerLightColor{1, 1, 1, 1};
  // A flag waving on each pillar, hanging toward the course's middle.
  float FlagPoleHeight = 1.6f;
  engine::ColorF FlagColor{0.93f, 0.2f, 0.22f, 1};
  engine::ColorF FlagPoleColor{0.9f, 0.9f, 0.92f, 1};
};

SectionTuning LoadSection() {
  SectionTuning t;
  parts::ReadTuning("Templates/SectionLayout", [&](const settings::JsonReader& in) {
    in.Read("FloorWidth", t.FloorWidth, 0.5f, 1000.0f);
    in.Read("FloorLength", t.FloorLength, 0.5f, 1000.0f);
    in.Read("SideWallHeight", t.SideWallHeight, kMinFelt, kMaxLength);
    in.Read("SideWallThickness", t.SideWallThickness, kMinFelt, kMaxLength);
    in.Read("SideBarrierHeight", t.SideBarrierHeight, 0.0f, kMaxHeight);
    // Without a connection point no bridge, and so no racer, can leave a section.
    std::vector<float> points = t.BridgeConnectionPointX;
    in.ReadList(
        "BridgeConnectionPointX", points,
        [](const settings::JsonReader& e, float& x) {
          if (auto v = e.AsFloat(-kMaxLength, kMaxLength)) x = *v;
        },
        16);
    if (points.empty())
      in.Child("BridgeConnectionPointX").Fault("a section needs at least one connection point");
    else
      t.BridgeConnectionPointX = std::move(points);
    in.Read("BridgeWidth", t.BridgeWidth, 0.1f, 100.0f);
    in.Read("ColliderHeight", t.ColliderHeight, kMinFelt, kMaxLength);
    in.Read("ColliderLength", t.ColliderLength, kMinFelt, kMaxLength);
    in.Read("BridgeFunnelSize", t.BridgeFunnelSize, 0.0f, kMaxLength);
    in.Read("StartColliderHeight", t.StartColliderHeight, kMinFelt, kMaxLength);
    in.Read("StartColliderSeenHeight", t.StartColliderSeenHeight, 0.0f, kMaxLength);
    in.Read("MaterialHeight", t.MaterialHeight, -kMaxLength, kMaxLength);
    parts::ReadColor(in, "FloorColor", t.FloorColor);
    parts::ReadColor(in, "WallColor", t.WallColor);
    in.Read("EdgeLineWidth", t.EdgeLineWidth, 0.0f, kMaxLength);
    in.Read("EdgeLineInset", t.EdgeLineInset, -kMaxLength, kMaxLength);
    parts::ReadColor(in, "EdgeLineColor", t.EdgeLineColor);
  });
  t.Grid = StageSettings::SectionTemplateData::Load(settings::ResourceDataSource());
  // The stage data is checked against the grid's slot count; never offer more
  // slots than that.
  const size_t slots = static_cast<size_t>(std::max(0, t.Grid.m_BridgeConnectionPointNum));
  if (t.BridgeConnectionPointX.size() > slots) t.BridgeConnectionPointX.resize(slots);
  return t;
}

GoalTuning LoadGoal() {
  GoalTuning t;
  parts::ReadTuning("Templates/Goal", [&](const settings::JsonReader& in) {
    in.Read("FloorWidth", t.FloorWidth, 0.5f, 1000.0f);
    in.Read("FloorLength", t.FloorLength, 0.5f, 1000.0f);
    in.Read("WallHeight", t.WallHeight, kMinFelt, kMaxLength);
    in.Read("WallThickness", t.WallThickness, kMinFelt, kMaxLength);
    in.Read("AreaStart", t.AreaStart, -kMaxLength, kMaxLength);
    in.Read("AreaEnd", t.AreaEnd, -kMaxLength, kMaxLength);
    // An empty goal area is never entered: nobody could finish.
    if (!(t.AreaEnd - t.AreaStart >= kMinFelt)) {
      in.Child("AreaEnd").Fault(
          fmt::format("the goal area ends at {} before it starts at {}", t.AreaEnd, t.AreaStart));
      t.AreaStart = GoalTuning{}.AreaStart;
      t.AreaEnd = GoalTuning{}.AreaEnd;
    }
    in.Read("AreaHeight", t.AreaHeight, kMinFelt, kMaxLength);
    in.Read("Point", t.Point, -kMaxLength, kMaxLength);
    parts::ReadColor(in, "FloorColor", t.FloorColor);
    parts::ReadColor(in, "LineColor", t.LineColor);
    parts::ReadColor(in, "WallColor", t.WallColor);
    in.Read("ArchHeight", t.ArchHeight, 0.0f, kMaxLength);
    in.Read("ArchOffset", t.ArchOffset, -kMaxLength, kMaxLength);
    in.Read("ArchPillarWidth", t.ArchPillarWidth, 0.0f, kMaxLength);
    in.Read("ArchBannerHeight", t.ArchBannerHeight, 0.0f, kMaxLength);
    in.Read("ArchBannerTilt", t.ArchBannerTilt, -80.0f, 80.0f);
    in.Read("ArchBannerSquares", t.ArchBannerSquares, 1, kMaxBannerSquares);
    in.Read("FinishLineRows", t.FinishLineRows, 0, 8);
    in.Read("FinishLineRowDepth", t.FinishLineRowDepth, kMinFelt, kMaxLength);
    parts::ReadColor(in, "ArchColor", t.ArchColor);
    parts::ReadColor(in, "CheckerDarkColor", t.CheckerDarkColor);
    parts::ReadColor(in, "CheckerLightColor", t.CheckerLightColor);
    in.Read("FlagPoleHeight", t.FlagPoleHeight, 0.0f, kMaxLength);
    parts::ReadColor(in, "FlagColor", t.FlagColor);
    parts::ReadColor(in, "FlagPoleColor", t.FlagPoleColor);
  });
  return t;
}

// Pillars on the side walls, a beam and a checkered banner over the goal line; a checkered line
// on the floor under it.
void BuildGoalArch(engine::SceneObject& root, const GoalTuning& t) {
  engine::SceneObject* arch = parts::Child(root, "GoalArch", {0, 0, t.AreaStart + t.ArchOffset});
  const auto archLook = parts::Paint("GoalArch", t.ArchColor);
  const auto dark = parts::Paint("GoalCheckerDark", t.CheckerDarkColor);
  const auto light = parts::Paint("GoalCheckerLight", t.CheckerLightColor);
  const float pillarX = t.FloorWidth * 0.5f + t.WallThickness * 0.5f;
  const float w = t.ArchPillarWidth;
  for (float side : {-1.0f, 1.0f}) {
    engine::SceneObject* pillar = parts::Child(*arch, side < 0 ? "LeftPillar" : "RightPillar",
                                               {side * pillarX, t.ArchHeight * 0.5f, 0});
    parts::AddShape(*pillar, engine::PrimitiveShape::Box, {w, t.ArchHeight, w}, archLook);
  }
  if (t.FlagPoleHeight > 0) {
    const auto poleLook = parts::Paint("GoalFlagPole", t.FlagPoleColor);
    const auto flagLook = parts::Paint("GoalFlag", t.FlagColor);
    for (float side : {-1.0f, 1.0f}) {
      // Mount (which way it hangs) > Flag (swings) > Cloth (ripples) > Panel (the shape).
      engine::SceneObject* mount =
          parts::Child(*arch, "FlagMount", {side * pillarX, t.ArchHeight + 0.4f, 0});
      mount->GetTransform().SetLocalEulerAngles({0, side < 0 ? 0.0f : 180.0f, 0});
      engine::SceneObject* pole = parts::Child(*mount, "Pole", {0, t.FlagPoleHeight * 0.5f, 0});
      parts::AddShape(*pole, engine::PrimitiveShape::Cylinder, {0.12f, t.FlagPoleHeight, 0.12f},
                      poleLook);
      engine::SceneObject* flag = parts::Child(*mount, "Flag", {0, t.FlagPoleHeight - 0.05f, 0});
      engine::SceneObject* cloth = parts::Child(*flag, "Cloth");
      engine::SceneObject* panel = parts::Child(*cloth, "Panel", {0.7f, -0.4f, 0});
      parts::AddShape(*panel, engine::PrimitiveShape::Box, {1.4f, 0.8f, 0.05f}, flagLook);
      AddSimpleAnim(*flag, Looks().goalFlagWave, true);
    }
  }
  const float span = 2 * pillarX + w;
  engine::SceneObject* beam = parts::Child(*arch, "Beam", {0, t.ArchHeight + 0.2f, 0});
  parts::AddShape(*beam, engine::PrimitiveShape::Box, {span, 0.4f, w}, archLook);
  const int squares = std::clamp(t.ArchBannerSquares, 1, kMaxBannerSquares);
  const float inner = 2 * pillarX - w;
  const float square = inner / static_cast<float>(squares);
  const float rowHeight = t.ArchBannerHeight * 0.5f;
  // Hung from the beam and turned about its top edge.
  engine::SceneObject* banner = parts::Child(*arch, "Banner", {0, t.ArchHeight, 0});
  banner->GetTransform().SetLocalEulerAngles({t.ArchBannerTilt, 0, 0});
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < squares; ++i) {
      const float x = -inner * 0.5f + square * (static_cast<float>(i) + 0.5f);
      const float y = -rowHeight * (static_cast<float>(row) + 0.5f);
      engine::SceneObject* cell = parts::Child(*banner, "Cell", {x, y, 0});
      parts::AddShape(*cell, engine::PrimitiveShape::Box, {square, rowHeight, 0.1f},
                      (i + row) % 2 == 0 ? dark : light);
    }
  const int rows = t.FinishLineRows;
  const float depth = t.FinishLineRowDepth;
  for (int row = 0; row < rows; ++row)
    for (int i = 0; i < squares; ++i) {
      const float x = -t.FloorWidth * 0.5f + t.FloorWidth / squares * (i + 0.5f);
      const float z = (static_cast<float>(row) - static_cast<float>(rows - 1) * 0.5f) * depth;
      engine::SceneObject* cell = parts::Child(*arch, "LineCell", {x, 0.01f, z});
      parts::AddShape(*cell, engine::PrimitiveShape::Box, {t.FloorWidth / squares, 0.02f, depth},
                      (i + row) % 2 == 0 ? dark : light);
    }
}

// One unit box from its origin along +x, +y and +z: the strip scales it into a
// piece.
engine::SceneObject* BuildColliderPiece(engine::World& world, const engine::MaterialPtr& look) {
  engine::SceneObject* root = world.CreateObject("ColliderPiece");
  parts::AddBoxCollider(*root, Vec3(1), Vec3(0.5f));
  engine::SceneObject* body = parts::Child(*root, "Body", Vec3(0.5f));
  parts::AddShape(*body, engine::PrimitiveShape::Box, Vec3(1), look);
  return root;
}

StageSectionColliderGenerator* BuildStrip(engine::SceneObject& section, std::string name,
                                          const SectionTuning& t, float z) {
  const float halfWidth = t.FloorWidth * 0.5f;
  engine::SceneObject* stripObject = parts::Child(section, std::move(name), {-halfWidth, 0, z});
  auto* strip = stripObject->AddComponent<StageSectionColliderGenerator>();
  strip->m_ColliderTemplate = std::string(kColliderPieceTemplate);
  strip->m_BridgeWidth = t.BridgeWidth;
  strip->m_ColliderHeight = t.ColliderHeight;
  strip->m_ColliderLength = t.ColliderLength;
  for (size_t i = 0; i < t.BridgeConnectionPointX.size(); ++i) {
    // Points are placed in the strip's own space: x relative to its left end.
    engine::SceneObject* point = parts::Child(*stripObject, "BridgePoint" + std::to_string(i),
                                              {t.BridgeConnectionPointX[i] + halfWidth, 0, 0});
    strip->m_BridgeInstancePointList.push_back(&point->GetTransform());
  }
  strip->m_EndPoint = &parts::Child(*stripObject, "EndPoint", {t.FloorWidth, 0, 0})->GetTransform();
  return strip;
}

engine::SceneObject* BuildSection(engine::World& world, const SectionTuning& t) {
  engine::SceneObject* root = world.CreateObject("Section");
  auto* section = root->AddComponent<StageSection>();
  section->m_BridgeTemplate = std::string(kBridgeTemplate);
  const auto floorLook = parts::Paint("SectionFloor", t.FloorColor);
  floorLook->SetPattern(engine::SurfacePattern::Tiles);
  floorLook->SetGround(true);
  const auto wallLook = parts::Paint("SectionWall", t.WallColor);

  // The floor's z scale is its length; the slab and side walls are unit-long
  // children of it.
  engine::SceneObject* floor = parts::Child(*root, "Floor");
  floor->GetTransform().SetLocalScale({1, 1, t.FloorLength});
  section->m_Floor = &floor->GetTransform();
  parts::SolidBox(*floor, "Slab", {0, -0.5f, 0.5f}, {t.FloorWidth, 1, 1}, floorLook);
  if (t.EdgeLineWidth > 0) {
    const auto lineLook = parts::Paint("SectionEdgeLine", t.EdgeLineColor);
    lineLook->SetGround(true);
    const float lineX = t.FloorWidth * 0.5f - t.EdgeLineInset - t.EdgeLineWidth * 0.5f;
    for (float side : {-1.0f, 1.0f}) {
      engine::SceneObject* line = parts::Child(*floor, "EdgeLine", {side * lineX, 0.005f, 0.5f});
      parts::AddShape(*line, engine::PrimitiveShape::Box, {t.EdgeLineWidth, 0.01f, 1}, lineLook);
    }
  }
  const float wallX = t.FloorWidth * 0.5f + t.SideWallThickness * 0.5f;
  for (float side : {-1.0f, 1.0f})
    parts::SolidBox(*floor, side < 0 ? "LeftWall" : "RightWall",
                    {side * wallX, t.SideWallHeight * 0.5f, 0.5f},
                    {t.SideWallThickness, t.SideWallHeight, 1}, wallLook);
  if (t.SideBarrierHeight > 0)
    for (float side : {-1.0f, 1.0f}) {
      engine::SceneObject* barrier =
          parts::Child(*floor, side < 0 ? "LeftBarrier" : "RightBarrier",
                       {side * wallX, t.SideWallHeight + t.SideBarrierHeight * 0.5f, 0.5f});
      parts::AddBoxCollider(*barrier, {t.SideWallThickness, t.SideBarrierHeight, 1});
    }

  for (size_t i = 0; i < t.BridgeConnectionPointX.size(); ++i) {
    engine::SceneObject* slot = parts::Child(*root, "BridgeConnectionPoint" + std::to_string(i),
                                             {t.BridgeConnectionPointX[i], 0, t.FloorLength});
    section->m_BridgeConnectionPointList.push_back(&slot->GetTransform());
  }

  // The start strip closes the floor's far end except at the bridges; the end
  // strip, moved to the section's end, closes the way back from the next
  // section.
  section->m_BridgeStartCollider = BuildStrip(*root, "BridgeStartCollider", t, t.FloorLength);
  section->m_BridgeStartCollider->m_FunnelSize = t.BridgeFunnelSize;
  section->m_BridgeEndCollider = BuildStrip(*root, "BridgeEndCollider", t, t.FloorLength);

  engine::SceneObject* start = parts::Child(*root, "StartCollider", {0, 0, -t.ColliderLength});
  const Vec3 startSize{t.FloorWidth + 2 * t.SideWallThickness, t.StartColliderHeight,
                       t.ColliderLength};
  engine::SceneObject* startBody =
      parts::Child(*start, "Body", {0, t.StartColliderHeight * 0.5f, t.ColliderLength * 0.5f});
  parts::AddBoxCollider(*startBody, startSize);
  const float seen = std::clamp(t.StartColliderSeenHeight, 0.01f, t.StartColliderHeight);
  engine::SceneObject* startLook =
      parts::Child(*startBody, "Look", {0, (seen - t.StartColliderHeight) * 0.5f, 0});
  parts::AddShape(*startLook, engine::PrimitiveShape::Box, {startSize.x, seen, startSize.z},
                  wallLook);
  section->m_StartCollider = start;

  engine::SceneObject* generatorObject =
      parts::Child(*root, "MaterialGenerator", {0, t.MaterialHeight, t.FloorLength * 0.5f});
  auto* generator = generatorObject->AddComponent<StageMaterialGenerator>();
  generator->m_InstanceNum = {t.Grid.m_MaterialColumns, t.Grid.m_MaterialRows};
  generator->m_InstanceOffset = t.Grid.m_MaterialInstanceOffset;
  section->m_StageMaterialGenerator = generator;
  return root;
}

engine::SceneObject* BuildGoal(engine::World& world, const GoalTuning& t) {
  engine::SceneObject* root = world.CreateObject("Goal");
  const auto floorLook = parts::Paint("GoalFloor", t.FloorColor);
  floorLook->SetPattern(engine::SurfacePattern::Tiles);
  floorLook->SetGround(true);
  const auto wallLook = parts::Paint("GoalWall", t.WallColor);
  const auto lineLook = parts::Paint("GoalLine", t.LineColor);
  lineLook->SetGround(true);

  parts::SolidBox(*root, "Floor", {0, -0.5f, t.FloorLength * 0.5f},
                  {t.FloorWidth, 1, t.FloorLength}, floorLook);
  const float wallX = t.FloorWidth * 0.5f + t.WallThickness * 0.5f;
  for (float side : {-1.0f, 1.0f})
    parts::SolidBox(*root, side < 0 ? "LeftWall" : "RightWall",
                    {side * wallX, t.WallHeight * 0.5f, t.FloorLength * 0.5f},
                    {t.WallThickness, t.WallHeight, t.FloorLength}, wallLook);
  parts::SolidBox(*root, "BackWall",
                  {0, t.WallHeight * 0.5f, t.FloorLength + t.WallThickness * 0.5f},
                  {t.FloorWidth + 2 * t.WallThickness, t.WallHeight, t.WallThickness}, wallLook);

  const float areaLength = t.AreaEnd - t.AreaStart;
  engine::SceneObject* area =
      parts::Child(*root, "GoalArea", {0, t.AreaHeight * 0.5f, t.AreaStart + areaLength * 0.5f});
  parts::AddBoxCollider(*area, {t.FloorWidth, t.AreaHeight, areaLength}, Vec3(0), true);
  auto* goalArea = area->AddComponent<StageSectionGoalArea>();
  engine::SceneObject* line = parts::Child(*root, "GoalLine", {0, 0.005f, t.AreaStart});
  parts::AddShape(*line, engine::PrimitiveShape::Box, {t.FloorWidth, 0.01f, 1.3f}, lineLook);
  BuildGoalArch(*root, t);

  auto* goal = root->AddComponent<StageSectionGoal>();
  goal->m_GoalArea = goalArea;
  goal->m_Point = &parts::Child(*root, "Point", t.Point)->GetTransform();
  return root;
}
}  // namespace

void RegisterSectionTemplates() {
  const SectionTuning section = LoadSection();
  const GoalTuning goal = LoadGoal();
  const auto pieceLook = parts::Paint("SectionStrip", section.WallColor);
  engine::Templates::Register(std::string(kColliderPieceTemplate), [pieceLook](engine::World& w) {
    return BuildColliderPiece(w, pieceLook);
  });
  engine::Templates::Register(std::string(kSectionTemplate),
                              [section](engine::World& w) { return BuildSection(w, section); });
  engine::Templates::Register(std::string(kGoalTemplate),
                              [goal](engine::World& w) { return BuildGoal(w, goal); });
}

}  // namespace content
