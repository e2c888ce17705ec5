#pragma once
// Built-in meshes by shape name. Each unit mesh fits the box [-0.5, 0.5] on every axis; a
// renderer's size scales it. Round shapes stand on the y axis; the disc and the torus lie flat
// in the xz plane.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

enum class PrimitiveShape { Box, Cylinder, Cone, Sphere, Capsule, Torus, Disc };

// "box", "cylinder", "cone", "sphere", "capsule", "torus", "disc" (any letter case).
std::optional<PrimitiveShape> PrimitiveShapeFromName(std::string_view name);
const char* PrimitiveShapeName(PrimitiveShape shape);

struct Mesh {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<uint32_t> indices;  // triangles, clockwise seen from outside (left-handed)
};

// How finely round shapes are divided: full detail goes 24 segments around, half 12, low 6
// (rings and tubes in proportion). For things that cover few pixels, where the lost facets are
// smaller than a pixel. Boxes are the same at every detail.
enum class MeshDetail { Full, Half, Low };
inline constexpr int kMeshDetailCount = 3;

// Built once on first use and kept for the run.
const Mesh& UnitMesh(PrimitiveShape shape, MeshDetail detail = MeshDetail::Full);

}  // namespace engine
