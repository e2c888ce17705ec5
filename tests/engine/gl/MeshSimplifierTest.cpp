// Coarse copies for small, far objects: far fewer triangles, same extent, same facing.
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/gl/MeshSimplifier.h"

namespace {

using engine::Mesh;
using engine::PrimitiveShape;
using engine::Vec3;

void Bounds(const Mesh& m, Vec3& lo, Vec3& hi) {
  lo = Vec3(1e9f);
  hi = Vec3(-1e9f);
  for (const Vec3& p : m.positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
}

TEST(MeshSimplifierTest, RoundShapesKeepTheirExtentWithFarFewerTriangles) {
  for (PrimitiveShape shape :
       {PrimitiveShape::Sphere, PrimitiveShape::Capsule, PrimitiveShape::Torus}) {
    const Mesh& full = engine::UnitMesh(shape);
    const Mesh coarse = engine::gl::SimplifyByClustering(full, 5);
    SCOPED_TRACE(engine::PrimitiveShapeName(shape));
    EXPECT_LT(coarse.indices.size(), full.indices.size() / 2);
    EXPECT_GT(coarse.indices.size(), 3u * 20);
    Vec3 lo, hi, clo, chi;
    Bounds(full, lo, hi);
    Bounds(coarse, clo, chi);
    // Averaging inside a cell pulls the surface in by at most a cell (0.2).
    for (int a = 0; a < 3; ++a) {
      EXPECT_GE(clo[a], lo[a] - 1e-5f);
      EXPECT_LE(chi[a], hi[a] + 1e-5f);
      EXPECT_GT(chi[a] - clo[a], (hi[a] - lo[a]) - 0.4f);
    }
    ASSERT_EQ(coarse.normals.size(), coarse.positions.size());
  }
}

TEST(MeshSimplifierTest, SphereTrianglesStillFaceOutward) {
  const Mesh coarse = engine::gl::SimplifyByClustering(engine::UnitMesh(PrimitiveShape::Sphere), 5);
  ASSERT_FALSE(coarse.indices.empty());
  for (size_t t = 0; t < coarse.indices.size(); t += 3) {
    const Vec3& a = coarse.positions[coarse.indices[t]];
    const Vec3& b = coarse.positions[coarse.indices[t + 1]];
    const Vec3& c = coarse.positions[coarse.indices[t + 2]];
    // Same rule as the full meshes: cross(b - a, c - a) points away from the centre.
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f), 0.0f) << t / 3;
  }
}

}  // namespace
