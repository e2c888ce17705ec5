// The racers' models read as spinning tops at a glance: the racer's own colour with a lighter
// rim, a spinning part with marks that show the spin, standing on its point, and a blob shadow
// that stays on the ground and keeps still while the model leans and spins.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/render/ShadowCaster.h"
#include "motion/ObjectTilt.h"
#include "settings/BridgePasserData.h"
#include "support/RaceScene.h"

namespace SpinningTop {
namespace {

using engine::Vec3;

float Brightness(const engine::ColorF& c) {
  return c.r + c.g + c.b;
}

// Lowest world height of a renderer's mesh box.
float Bottom(const engine::MeshRenderer& r) {
  float lowest = 1e30f;
  const engine::Mat4 m = r.ModelMatrix();
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                     (corner & 4) ? 0.5f : -0.5f);
    lowest = std::min(lowest, Vec3(m * engine::Vec4(local, 1)).y);
  }
  return lowest;
}

TEST(TopLooks, EachRacerIsATopInItsColourWithASteadyShadow) {
  race_test::RaceScene scene;
  ASSERT_TRUE(scene.CreateStage(1));
  auto colors = StageSettings::BridgePasserData::Shipped();
  ASSERT_NE(colors, nullptr);

  for (SpinningTopRacing* top : std::vector<SpinningTopRacing*>{scene.player, scene.com}) {
    ASSERT_NE(top, nullptr);
    SCOPED_TRACE(top->Owner().Name());
    const engine::ColorF base = colors->GetBridgePasserBaseColor(top->BridgePasser()).ToColorF();
    const engine::Transform& root = top->GetTransform();
    ASSERT_NE(top->m_RotRoot, nullptr);
    const engine::Transform& spin = *top->m_RotRoot;

    std::vector<engine::MeshRenderer*> meshes;
    top->Owner().GetComponentsInChildren(meshes);
    bool baseColour = false, lighterRim = false, offAxisMark = false;
    float lowestSeen = 1e30f;
    for (const engine::MeshRenderer* r : meshes) {
      const engine::ColorF c = r->DrawColor();
      if (c.a == 0) continue;  // the shadow's unseen footprint
      lowestSeen = std::min(lowestSeen, Bottom(*r));
      baseColour |= c == base;
      if (!r->GetTransform().IsChildOf(spin)) continue;
      lighterRim |= r->Shape() == engine::PrimitiveShape::Torus && Brightness(c) > Brightness(base);
      const Vec3 offset = r->GetTransform().Position() - spin.Position();
      offAxisMark |= offset.x * offset.x + offset.z * offset.z > 0.01f;
    }
    EXPECT_TRUE(baseColour) << "no part in the racer's colour";
    EXPECT_TRUE(lighterRim) << "no rim ring lighter than the body";
    EXPECT_TRUE(offAxisMark) << "the spinning part is round all over: its spin cannot be seen";
    EXPECT_NEAR(lowestSeen, root.Position().y, 0.02f) << "the top does not stand on its point";

    std::vector<engine::ShadowCaster*> shadows;
    top->Owner().GetComponentsInChildren(shadows);
    ASSERT_EQ(shadows.size(), 1u);
    ASSERT_NE(top->m_ObjectTilt, nullptr);
    // Sized from meshes that lean or spin, the blob would sink into the ground and pulse.
    EXPECT_FALSE(shadows[0]->GetTransform().IsChildOf(top->m_ObjectTilt->GetTransform()));
    std::vector<engine::MeshRenderer*> footprint;
    shadows[0]->Owner().GetComponentsInChildren(footprint);
    ASSERT_FALSE(footprint.empty());
    for (const engine::MeshRenderer* r : footprint)
      EXPECT_NEAR(Bottom(*r), root.Position().y, 0.01f);
  }
}

}  // namespace
}  // namespace SpinningTop
