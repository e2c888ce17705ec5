// The camera's sky, fog and shadow map, and the surface patterns of the mesh shader, drawn
// offscreen and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/gl/GlSceneFixture.h"
#include "engine/render/ShadowCaster.h"

namespace {

using engine::ColorF;
using engine::Vec3;
using testsupport::Rgb;

class GlAtmosphereTest : public testsupport::GlSceneFixture {
 protected:
  static int Sum(Rgb c) { return c.r + c.g + c.b; }
  static int Distance(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  }
  Rgb AtWorld(Vec3 p) const {
    const Vec3 s = camera_->WorldToScreenPoint(p);
    return At(int(s.x), int(s.y));
  }
  engine::MeshRenderer* AddLit(engine::PrimitiveShape shape, Vec3 at, ColorF color, Vec3 size) {
    engine::MeshRenderer* mesh = AddMesh(shape, at, color, size);
    mesh->SharedMaterial()->SetLit(true);
    return mesh;
  }
  // A camera above the ground looking down on a light grey floor round (0, 0, 6), its top at 0.
  engine::MeshRenderer* LookDownOnAFloor() {
    camera_->GetTransform().SetPosition(Vec3(0, 6, 1));
    camera_->GetTransform().LookAt(Vec3(0, 0, 6));
    auto* floor = AddLit(engine::PrimitiveShape::Box, Vec3(0, -0.05f, 6),
                         ColorF{0.7f, 0.7f, 0.7f, 1}, Vec3(20, 0.1f, 20));
    floor->SharedMaterial()->SetGround(true);
    return floor;
  }

  static constexpr ColorF kZenith{0.1f, 0.2f, 0.9f, 1};
  static constexpr ColorF kHorizon{0.9f, 0.9f, 0.6f, 1};
  static constexpr ColorF kBelow{0.2f, 0.6f, 0.2f, 1};
};

TEST_F(GlAtmosphereTest, SkyRunsFromBelowThroughTheHorizonToTheZenith) {
  engine::Atmosphere air;
  air.sky = true;
  air.zenith = kZenith;
  air.horizon = kHorizon;
  air.below = kBelow;
  camera_->SetAtmosphere(air);
  Frame();
  EXPECT_EQ(render_->DrawCallsLastFrame(), 1);
  // The camera looks level: the middle row is the horizon, the top leans to the zenith and the
  // bottom to the colour below; none of it is the background any more.
  const Rgb middle = At(width_ / 2, height_ / 2);
  const Rgb top = At(width_ / 2, height_ - 2);
  const Rgb bottom = At(width_ / 2, 2);
  EXPECT_TRUE(Near(middle, ToRgb(kHorizon), 16));
  EXPECT_LT(Distance(top, ToRgb(kZenith)), Distance(middle, ToRgb(kZenith)) - 100);
  EXPECT_LT(Distance(bottom, ToRgb(kBelow)), Distance(middle, ToRgb(kBelow)) - 100);
  EXPECT_FALSE(Near(top, ToRgb(kBackground), 40));
  // Meshes draw over it.
  AddMesh(engine::PrimitiveShape::Box, Vec3(0, 0, 5), kRed);
  Frame();
  EXPECT_TRUE(Near(At(width_ / 2, height_ / 2), ToRgb(kRed)));
}

TEST_F(GlAtmosphereTest, FogFadesMeshesByDistanceIntoItsColour) {
  engine::Atmosphere air;
  air.fogStart = 20;
  air.fogEnd = 200;
  air.fogColor = ColorF{1, 1, 1, 1};
  camera_->SetAtmosphere(air);
  struct Case {
    float distance;
    int minWhite, maxWhite;  // green channel: 0 for pure red, 255 for the fog colour
  } cases[] = {{10, 0, 8}, {110, 90, 165}, {300, 245, 255}};
  for (const Case& c : cases) {
    // Grows with the distance, so it covers the same part of the screen.
    auto* box =
        AddMesh(engine::PrimitiveShape::Box, Vec3(0, 0, c.distance), kRed, Vec3(c.distance * 0.2f));
    Frame();
    const Rgb mid = At(width_ / 2, height_ / 2);
    EXPECT_GE(mid.g, c.minWhite) << c.distance;
    EXPECT_LE(mid.g, c.maxWhite) << c.distance;
    EXPECT_GE(mid.r, 245) << c.distance;
    box->SetEnabled(false);
  }
  // The background is not fogged: without a sky it keeps the camera's colour.
  EXPECT_TRUE(Near(At(2, 2), ToRgb(kBackground)));
}

TEST_F(GlAtmosphereTest, ShadowsFallOnTheGroundAlongTheLight) {
  LookDownOnAFloor();
  auto& light = render_->Light();
  light.direction = glm::normalize(Vec3(1, -1, 0));  // the shadow falls 1.5 to the +x side
  auto* box = AddLit(engine::PrimitiveShape::Box, Vec3(0, 1.5f, 6), kRed, Vec3(0.8f));
  // A blob as well: with ground shadows on it must not darken the floor a second time.
  box->Owner().AddComponent<engine::ShadowCaster>()->SetRadius(0.5f);
  const Vec3 shadowed(1.5f, 0, 6), beside(-1.5f, 0, 6);

  Frame();
  const Rgb litShadowed = AtWorld(shadowed), litBeside = AtWorld(beside);
  EXPECT_LT(Distance(litShadowed, litBeside), 8);  // shadows off: the same light on both
  EXPECT_EQ(render_->LastFrameStats().shadows, 1);

  engine::Atmosphere air;
  air.shadows = true;
  camera_->SetAtmosphere(air);
  Frame();
  EXPECT_LT(Sum(AtWorld(shadowed)), Sum(AtWorld(beside)) - 90);
  EXPECT_LT(Distance(AtWorld(beside), litBeside), 8);  // the open floor is as lit as before
  EXPECT_EQ(render_->LastFrameStats().shadows, 0);
  // Where two shadows overlap the floor is darkened once, not twice.
  const int oneShadow = Sum(AtWorld(shadowed));
  auto* second = AddLit(engine::PrimitiveShape::Box, Vec3(-0.5f, 2.0f, 6), kRed, Vec3(0.8f));
  Frame();
  EXPECT_NEAR(Sum(AtWorld(shadowed)), oneShadow, 8);
  second->SetEnabled(false);
  // The shadow follows the caster.
  box->GetTransform().SetPosition(Vec3(-3, 1.5f, 6));
  Frame();
  EXPECT_LT(Sum(AtWorld(beside)), Sum(AtWorld(shadowed)) - 90);
}

// Only the faces that keep their winding once flattened are drawn: each shape's shadow must
// still be whole however the shape is turned or mirrored.
TEST_F(GlAtmosphereTest, EveryShapeCastsAWholeShadowHoweverItIsTurned) {
  LookDownOnAFloor();
  render_->Light().direction = glm::normalize(Vec3(1, -1, 0));
  engine::Atmosphere air;
  air.shadows = true;
  camera_->SetAtmosphere(air);
  using engine::PrimitiveShape;
  struct Case {
    PrimitiveShape shape;
    float probe;  // how far from the shadow's middle along z it is surely shadowed
    bool hollow;  // the middle itself is open (the torus' hole)
  } cases[] = {{PrimitiveShape::Box, 0.3f, false},     {PrimitiveShape::Cylinder, 0.3f, false},
               {PrimitiveShape::Cone, 0.12f, false},   {PrimitiveShape::Sphere, 0.3f, false},
               {PrimitiveShape::Capsule, 0.1f, false}, {PrimitiveShape::Torus, 0.3f, true},
               {PrimitiveShape::Disc, 0.3f, false}};
  struct Pose {
    const char* name;
    Vec3 euler;
    Vec3 scale;
  } poses[] = {{"upright", Vec3(0), Vec3(0.8f)},
               {"upside down", Vec3(180, 0, 0), Vec3(0.8f)},
               {"mirrored", Vec3(0), Vec3(-0.8f, 0.8f, 0.8f)}};
  const Vec3 middle(1.5f, 0, 6), open(-1.5f, 0, 6);
  for (const Case& c : cases)
    for (const Pose& pose : poses) {
      auto* caster = AddLit(c.shape, Vec3(0, 1.5f, 6), kRed, pose.scale);
      caster->GetTransform().SetLocalEulerAngles(pose.euler);
      Frame();
      const int lit = Sum(AtWorld(open));
      const std::string what = std::string(engine::PrimitiveShapeName(c.shape)) + " " + pose.name;
      for (float dz : {-c.probe, c.probe})
        EXPECT_LT(Sum(AtWorld(middle + Vec3(0, 0, dz))), lit - 90) << what << " at " << dz;
      if (!c.hollow) {
        EXPECT_LT(Sum(AtWorld(middle)), lit - 90) << what;
      }
      caster->SetEnabled(false);
    }
}

TEST_F(GlAtmosphereTest, HemisphereAmbientLightsUpwardFacesFromTheSky) {
  auto& light = render_->Light();
  light.intensity = 0;  // ambient only
  light.ambient = ColorF{0.8f, 0.8f, 0.8f, 1};
  light.groundAmbient = ColorF{0.2f, 0.2f, 0.2f, 1};
  LookDownOnAFloor()->SharedMaterial()->SetColor(ColorF{1, 1, 1, 1});
  // A box's top faces the sky, its side faces the horizon.
  AddLit(engine::PrimitiveShape::Box, Vec3(-2, 0.5f, 6), ColorF{1, 1, 1, 1}, Vec3(1));
  Frame();
  EXPECT_NEAR(AtWorld(Vec3(2, 0, 6)).r, 204, 6);         // floor: sky ambient
  EXPECT_NEAR(AtWorld(Vec3(-1.5f, 0.5f, 6)).r, 128, 8);  // the +x side: half and half
}

TEST_F(GlAtmosphereTest, PatternsTileTheFloorAndOutlineTops) {
  engine::MeshRenderer* floor = LookDownOnAFloor();
  Frame();
  // Two neighbouring tiles' middles (tiles are two units wide).
  const Vec3 tileA(-1, 0, 7), tileB(1, 0, 7);
  EXPECT_LT(Distance(AtWorld(tileA), AtWorld(tileB)), 4);
  floor->SharedMaterial()->SetPattern(engine::SurfacePattern::Tiles);
  Frame();
  EXPECT_GT(Distance(AtWorld(tileA), AtWorld(tileB)), 9);
  // The seam between them is darker than either.
  EXPECT_LT(Sum(AtWorld(Vec3(0, 0, 7))), std::min(Sum(AtWorld(tileA)), Sum(AtWorld(tileB))));

  // A sphere's rim, where the surface turns away from the eye, darkens with an outline.
  floor->SetEnabled(false);
  camera_->GetTransform().SetPosition(Vec3(0));
  camera_->GetTransform().LookAt(Vec3(0, 0, 6));
  render_->Light().intensity = 0;
  auto* ball = AddLit(engine::PrimitiveShape::Sphere, Vec3(0, 0, 6), ColorF{1, 1, 1, 1}, Vec3(2));
  const Vec3 rim = camera_->WorldToScreenPoint(Vec3(0.99f, 0, 6));
  const Vec3 centre = camera_->WorldToScreenPoint(Vec3(0, 0, 5));
  Frame();
  const Rgb plainRim = At(int(rim.x), int(rim.y));
  ball->SharedMaterial()->SetPattern(engine::SurfacePattern::Outline);
  Frame();
  EXPECT_LT(Sum(At(int(rim.x), int(rim.y))), Sum(plainRim) - 90);
  EXPECT_NEAR(Sum(At(int(centre.x), int(centre.y))), Sum(plainRim), 30);
}

}  // namespace
