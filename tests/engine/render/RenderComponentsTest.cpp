/*
 * Checks the primitive meshes, the materials of mesh renderers and the lists that drawing walks
 * through. Meshes are tested as plain geometry: size, winding and detail. Renderers are tested
 * through objects in a world, because switching an object on or off, or destroying it, is what
 * adds its renderers to a list or takes them out. The lists belong to the current world, so the
 * test with two worlds runs a frame in one before it reads them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderList.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using engine::PrimitiveShape;
using engine::Vec3;

TEST(PrimitiveMesh, NamesRoundTripAndUnknownIsRejected) {
  const std::pair<const char*, PrimitiveShape> cases[] = {
      {"box", PrimitiveShape::Box},         {"Cylinder", PrimitiveShape::Cylinder},
      {"cone", PrimitiveShape::Cone},       {"SPHERE", PrimitiveShape::Sphere},
      {"capsule", PrimitiveShape::Capsule}, {"torus", PrimitiveShape::Torus},
      {"disc", PrimitiveShape::Disc},
  };
  for (auto [name, shape] : cases) {
    EXPECT_EQ(engine::PrimitiveShapeFromName(name), shape) << name;
    // The first check shows that case is ignored; this one shows that the name given out for a
    // shape reads back as the same shape.
    EXPECT_EQ(engine::PrimitiveShapeFromName(engine::PrimitiveShapeName(shape)), shape);
  }
  EXPECT_FALSE(engine::PrimitiveShapeFromName("pyramid"));
}

TEST(PrimitiveMesh, EveryShapeFitsTheUnitBoxAndFacesOutwardAtEveryDetail) {
  // Counts on Disc being the last shape and on the values running from 0 without gaps; a shape
  // added after Disc would not be visited.
  for (int s = 0; s <= static_cast<int>(PrimitiveShape::Disc); ++s)
    for (int d = 0; d < engine::kMeshDetailCount; ++d) {
      const auto shape = static_cast<PrimitiveShape>(s);
      const auto detail = static_cast<engine::MeshDetail>(d);
      SCOPED_TRACE(std::string(engine::PrimitiveShapeName(shape)) + " detail " + std::to_string(d));
      const engine::Mesh& m = engine::UnitMesh(shape, detail);
      // Coarser levels of round shapes have fewer triangles; a box is a box.
      if (d > 0) {
        // Detail 0 is the finest, so each level is compared with the one before it. Fewer indices
        // mean fewer triangles.
        const size_t finer =
            engine::UnitMesh(shape, static_cast<engine::MeshDetail>(d - 1)).indices.size();
        if (shape == PrimitiveShape::Box)
          EXPECT_EQ(m.indices.size(), finer);
        else
          EXPECT_LT(m.indices.size(), finer);
      }
      ASSERT_FALSE(m.indices.empty());
      ASSERT_EQ(m.indices.size() % 3, 0u);
      ASSERT_EQ(m.positions.size(), m.normals.size());
      // The limits start the wrong way round, so the first vertex replaces both.
      Vec3 lo(1e9f), hi(-1e9f);
      for (const Vec3& p : m.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      EXPECT_GE(lo.x, -0.5001f);
      EXPECT_LE(hi.x, 0.5001f);
      EXPECT_GE(lo.y, -0.5001f);
      EXPECT_LE(hi.y, 0.5001f);
      // A width of 0.5, as the capsule has, is off by 0.5 and just passes the tolerance of 0.51.
      EXPECT_NEAR(hi.x - lo.x, 1.0f, 0.51f);  // wide shapes span the box, the capsule half
      for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                   c = m.positions[m.indices[i + 2]];
        const Vec3 n = m.normals[m.indices[i]];
        // The cross product of two edges points to the side from which the corners run
        // counter-clockwise. A result that is not negative means this side agrees with the stored
        // normal; zero passes, so triangles without area are accepted.
        ASSERT_GE(glm::dot(glm::cross(b - a, c - a), n), 0) << "triangle " << i / 3;
      }
    }
}

TEST(MeshRendererTest, MaterialCopyIsPerRenderer) {
  engine::World world;
  auto shared = std::make_shared<engine::Material>("Wall", engine::ColorF{0, 0, 1, 1});
  auto* a = world.CreateObject("A")->AddComponent<engine::MeshRenderer>(PrimitiveShape::Box,
                                                                        Vec3(1), shared);
  auto* b = world.CreateObject("B")->AddComponent<engine::MeshRenderer>(PrimitiveShape::Box,
                                                                        Vec3(1), shared);
  // The first GetMaterial call gives this renderer a copy of its own and lets go of the shared
  // material. The colour change therefore reaches neither b nor shared.
  a->GetMaterial().SetColor({1, 0, 0, 1});
  EXPECT_EQ(a->DrawColor(), (engine::ColorF{1, 0, 0, 1}));
  EXPECT_EQ(b->DrawColor(), (engine::ColorF{0, 0, 1, 1}));
  EXPECT_EQ(shared->Color(), (engine::ColorF{0, 0, 1, 1}));
  EXPECT_EQ(&a->GetMaterial(), &a->GetMaterial());  // copied once
  EXPECT_EQ(a->GetMaterial().Name(), "Wall (Instance)");
  EXPECT_EQ(shared.use_count(), 2);  // held by b and the test only
}

TEST(MeshRendererTest, UnknownShapeNameLogsAndKeepsShape) {
  engine::World world;
  // The capture must exist before the failing call, or the message would be missed.
  engine::LogCapture logs;
  auto* r = world.CreateObject("Rock")->AddComponent<engine::MeshRenderer>();
  r->SetShape(PrimitiveShape::Sphere);
  EXPECT_FALSE(r->SetShapeByName("blob"));
  EXPECT_EQ(r->Shape(), PrimitiveShape::Sphere);
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "blob"));
}

TEST(RenderListTest, OnlyEnabledRenderersAreListed) {
  engine::World world;
  auto* obj = world.CreateObject("S");
  auto* sr = obj->AddComponent<engine::SpriteRenderer>();
  sr->SetSprite(engine::MakeSprite("digit_0", {50, 100}));
  // 50 by 100 pixels become 0.5 by 1 units, so a sprite made without a scale has 100 pixels to the
  // unit.
  EXPECT_EQ(sr->DrawSize(), engine::Vec2(0.5f, 1.0f));
  // A reference to the live list, so the counts below see each change without fetching it again.
  const auto& list = engine::RenderList<engine::SpriteRenderer>::All();
  EXPECT_EQ(std::count(list.begin(), list.end(), sr), 1);
  obj->SetActive(false);
  EXPECT_EQ(std::count(list.begin(), list.end(), sr), 0);
  obj->SetActive(true);
  world.Destroy(obj);
  world.RunFrame(1.0f / 60);
  // The renderer is gone by now, so sr serves only as an address to compare and must not be
  // dereferenced.
  EXPECT_EQ(std::count(list.begin(), list.end(), sr), 0);
}

// Leaving from anywhere in the list keeps the others in drawing order; a renderer that comes
// back is drawn last, and one destroyed while disabled is not listed again.
TEST(RenderListTest, LeaversKeepTheOthersInOrder) {
  engine::World world;
  engine::SceneObject* objs[4];
  engine::MeshRenderer* r[4];
  for (int i = 0; i < 4; ++i) {
    objs[i] = world.CreateObject("M");
    r[i] = objs[i]->AddComponent<engine::MeshRenderer>();
  }
  using List = std::vector<engine::MeshRenderer*>;
  // The lambda returns the list by value, so each comparison works on a snapshot of that moment.
  const auto listed = [] { return engine::RenderList<engine::MeshRenderer>::All(); };
  EXPECT_EQ(listed(), (List{r[0], r[1], r[2], r[3]}));
  objs[1]->SetActive(false);
  objs[3]->SetActive(false);
  EXPECT_EQ(listed(), (List{r[0], r[2]}));
  objs[1]->SetActive(true);
  objs[0]->SetActive(false);
  // r[1] came back at the end, behind r[2], and r[0] has left: removal closes the gap without
  // moving the last entry into it.
  EXPECT_EQ(listed(), (List{r[2], r[1]}));
  // Destroyed while switched off, so it is in no list; the frame below carries out the removal,
  // and r[3] must not reappear.
  world.Destroy(objs[3]);
  objs[0]->SetActive(true);
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(listed(), (List{r[2], r[1], r[0]}));
}

// A renderer or a camera is listed in its own world only, so a backend drawing one world never
// walks another's objects, and the survivor's lists stay whole when the other world ends.
TEST(RenderListTest, EachWorldListsItsOwnDrawablesAndCameras) {
  // Both orders of ending are tried, since cleaning up one world must not touch the other's lists
  // whichever was made first.
  for (const bool firstEndsFirst : {true, false}) {
    SCOPED_TRACE(firstEndsFirst ? "first ends first" : "second ends first");
    // Held by pointer so that either world can be ended before the other.
    auto first = std::make_unique<engine::World>();
    auto second = std::make_unique<engine::World>();
    engine::MeshRenderer* mine[2];
    engine::World* worlds[2] = {first.get(), second.get()};
    for (int i = 0; i < 2; ++i) {
      engine::SceneObject* obj = worlds[i]->CreateObject("Thing");
      mine[i] = obj->AddComponent<engine::MeshRenderer>();
      obj->AddComponent<engine::Camera>();
    }
    for (int i = 0; i < 2; ++i) {
      worlds[i]->RunFrame(1.0f / 60);  // current while it renders
      const auto& list = engine::RenderList<engine::MeshRenderer>::All();
      // A list shared by both worlds would hold two renderers here.
      ASSERT_EQ(list.size(), 1u);
      EXPECT_EQ(list[0], mine[i]);
      EXPECT_EQ(engine::Camera::AllCamerasCount(), 1);
    }
    (firstEndsFirst ? first : second).reset();
    engine::World& survivor = firstEndsFirst ? *second : *first;
    // Makes the survivor the current world before its lists are read.
    survivor.RunFrame(1.0f / 60);
    const auto& list = engine::RenderList<engine::MeshRenderer>::All();
    ASSERT_EQ(list.size(), 1u);
    // If the first world ended, the second one's renderer, at index 1, has to be the one left.
    EXPECT_EQ(list[0], mine[firstEndsFirst ? 1 : 0]);
    EXPECT_EQ(engine::Camera::AllCamerasCount(), 1);
  }
}

}  // namespace
