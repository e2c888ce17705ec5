/*
 * Generates the unit shapes in code at three levels of detail and serves them from a table filled
 * once. Builder collects the vertices and triangles of one piece: Revolve sweeps a profile into a
 * side surface, Cap adds a flat end, and both go through Triangle, which settles the winding from
 * the vertex normals. Build chooses the pieces for a shape, and Append joins those built
 * separately. The enum's value is the index into both the names and the mesh table, so the enum
 * and kNames must keep the same order.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
  explicit Builder(int segmentsAround = 24) : segments(segmentsAround) {}
  int segments;  // around the y axis
  Mesh mesh;

  uint32_t Vertex(const Vec3& p, const Vec3& n) {
    mesh.positions.push_back(p);
    mesh.normals.push_back(n);
    return static_cast<uint32_t>(mesh.positions.size() - 1);
  }
  // Winds every triangle so that cross(b - a, c - a) points outward; drops degenerate ones
  // (the poles of a sphere).
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto& p = mesh.positions;
    // The cross product is twice the triangle's area in length, so a near-zero one has no usable
    // facing. Only the triangle is skipped; its vertices stay in the mesh.
    const Vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
    if (glm::dot(face, face) < 1e-12f) return;
    // Callers may pass the corners in either order: the summed vertex normals tell which side is
    // outside, and a face pointing against them gets two corners swapped. The normals must
    // therefore be stored first and point outward.
    const Vec3 n = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    if (glm::dot(face, n) < 0) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
  }
  // The corners must follow the outline in order, because the split runs along the diagonal from a
  // to c.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  // A profile of {radius, y, normal radius, normal y} swept around the y axis.
  struct ProfilePoint {
    float r, y, nr, ny;
  };
  void Revolve(const std::vector<ProfilePoint>& profile) {
    const uint32_t base = static_cast<uint32_t>(mesh.positions.size());
    // The first column is repeated at 360 degrees, so the last segment finds its neighbour at s +
    // 1 without wrapping. With 24 segments a ring holds 25 vertices.
    const uint32_t ring = static_cast<uint32_t>(segments) + 1;
    for (const ProfilePoint& pp : profile) {
      for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * s / segments;
        const float c = std::cos(a), sn = std::sin(a);
        Vec3 n(pp.nr * c, pp.ny, pp.nr * sn);
        // Normalizing a zero vector would divide by zero and fill the normal with NaN.
        if (glm::dot(n, n) > 0) n = glm::normalize(n);
        Vertex({pp.r * c, pp.y, pp.r * sn}, n);
      }
    }
    for (size_t j = 0; j + 1 < profile.size(); ++j) {
      for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
        // Rings lie one after another. With 24 segments, j = 1 and s = 2 give a = base + 27, and b
        // = base + 52 is the same column at the next profile point.
        const uint32_t a = base + static_cast<uint32_t>(j) * ring + s;
        const uint32_t b = a + ring;
        Quad(a, a + 1, b + 1, b);
      }
    }
  }
  // A flat circle at height y facing up (ny = 1) or down (ny = -1).
  void Cap(float radius, float y, float ny) {
    // A cap has rim vertices of its own, at the same places as the side's, because one vertex
    // holds one normal and the edge has to shade sharply.
    const uint32_t centre = Vertex({0, y, 0}, {0, ny, 0});
    const uint32_t first = static_cast<uint32_t>(mesh.positions.size());
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * kPi * s / segments;
      Vertex({radius * std::cos(a), y, radius * std::sin(a)}, {0, ny, 0});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
      Triangle(centre, first + s, first + s + 1);
  }
};

Mesh BuildBox() {
  Builder b;
  const std::array<Vec3, 6> normals{Vec3(1, 0, 0),  Vec3(-1, 0, 0), Vec3(0, 1, 0),
                                    Vec3(0, -1, 0), Vec3(0, 0, 1),  Vec3(0, 0, -1)};
  for (const Vec3& n : normals) {
    // Two axes spanning the face.
    const Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    // For n = (1, 0, 0), u is (0, 1, 0) and v is (0, 0, 1), so i0 lands at (0.5, -0.5, -0.5) and
    // i2 at (0.5, 0.5, 0.5). Faces share no vertices, which keeps their normals flat.
    const Vec3 v = glm::cross(n, u);
    const Vec3 c = n * 0.5f;
    const uint32_t i0 = b.Vertex(c - u * 0.5f - v * 0.5f, n);
    const uint32_t i1 = b.Vertex(c + u * 0.5f - v * 0.5f, n);
    const uint32_t i2 = b.Vertex(c + u * 0.5f + v * 0.5f, n);
    const uint32_t i3 = b.Vertex(c - u * 0.5f + v * 0.5f, n);
    b.Quad(i0, i1, i2, i3);
  }
  // A member of a local is not moved implicitly on return; without std::move the vectors would be
  // copied.
  return std::move(b.mesh);
}

Mesh BuildSphere(int segments, float radius, float centreY, int rings, bool upperHalf,
                 bool lowerHalf) {
  Builder b(segments);
  std::vector<Builder::ProfilePoint> profile;
  for (int i = 0; i <= rings; ++i) {
    const float t = kPi * i / rings - kPi / 2;  // -90..90 degrees of latitude
    if (t < 0 && !lowerHalf) continue;
    if (t > 0 && !upperHalf) continue;
    // On the unit circle the point is also its own normal. At -45 degrees with radius 0.5 and
    // centreY 0, r and y are 0.707 and -0.707, giving a ring of radius 0.354 at height -0.354.
    const float r = std::cos(t), y = std::sin(t);
    profile.push_back({radius * r, centreY + radius * y, r, y});
  }
  b.Revolve(profile);
  return std::move(b.mesh);
}

void Append(Mesh& into, const Mesh& part) {
  // Indices in part count from its own first vertex, so they shift by the number of vertices
  // already here. This must be read before the insert below.
  const uint32_t base = static_cast<uint32_t>(into.positions.size());
  into.positions.insert(into.positions.end(), part.positions.begin(), part.positions.end());
  into.normals.insert(into.normals.end(), part.normals.begin(), part.normals.end());
  for (uint32_t i : part.indices) into.indices.push_back(base + i);
}

Mesh Build(PrimitiveShape shape, int segments) {
  const int rings = segments / 2;
  switch (shape) {
    case PrimitiveShape::Box:
      return BuildBox();
    case PrimitiveShape::Sphere:
      return BuildSphere(segments, 0.5f, 0, rings, true, true);
    case PrimitiveShape::Cylinder: {
      Builder b(segments);
      b.Revolve({{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}});
      b.Cap(0.5f, 0.5f, 1);
      b.Cap(0.5f, -0.5f, -1);
      return std::move(b.mesh);
    }
    case PrimitiveShape::Cone: {
      // Side normals lean up by the slope: radius 0.5 over height 1.
      Builder b(segments);
      const float nr = 1.0f, ny = 0.5f;
      // The apex is a ring of radius 0: each of its vertices keeps its own column's normal, and
      // one triangle of each quad collapses and is dropped.
      b.Revolve({{0.5f, -0.5f, nr, ny}, {0.0f, 0.5f, nr, ny}});
      b.Cap(0.5f, -0.5f, -1);
      return std::move(b.mesh);
    }
    case PrimitiveShape::Capsule: {
      // Diameter half the height, like a pill standing up.
      const float radius = 0.25f;
      // The half spheres are centred at y = 0.25 and y = -0.25, which puts the tips at 0.5 and
      // -0.5.
      Mesh mesh = BuildSphere(segments, radius, 0.5f - radius, rings, true, false);
      Append(mesh, BuildSphere(segments, radius, -0.5f + radius, rings, false, true));
      Builder side(segments);
      side.Revolve({{radius, -0.5f + radius, 1, 0}, {radius, 0.5f - radius, 1, 0}});
      Append(mesh, side.mesh);
      return mesh;
    }
    case PrimitiveShape::Torus: {
      // Outer radius 0.5, tube radius 0.125.
      const float major = 0.375f, minor = 0.125f;
      std::vector<Builder::ProfilePoint> profile;
      const int tube = rings;
      // The profile is a closed circle, so the last point repeats the first to close the tube.
      for (int i = 0; i <= tube; ++i) {
        const float a = 2 * kPi * i / tube;
        profile.push_back(
            {major + minor * std::cos(a), minor * std::sin(a), std::cos(a), std::sin(a)});
      }
      Builder b(segments);
      b.Revolve(profile);
      return std::move(b.mesh);
    }
    case PrimitiveShape::Disc: {
      Builder b(segments);
      // Two opposite faces at the same height, so the disc shows from both sides when back faces
      // are culled.
      b.Cap(0.5f, 0, 1);
      b.Cap(0.5f, 0, -1);
      return std::move(b.mesh);
    }
  }
  return {};
}

constexpr std::array<const char*, 7> kNames{"box",     "cylinder", "cone", "sphere",
                                            "capsule", "torus",    "disc"};

}  // namespace

std::optional<PrimitiveShape> PrimitiveShapeFromName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (size_t i = 0; i < kNames.size(); ++i)
    if (lower == kNames[i]) return static_cast<PrimitiveShape>(i);
  return std::nullopt;
}

const char* PrimitiveShapeName(PrimitiveShape shape) {
  const auto i = static_cast<size_t>(shape);
  return i < kNames.size() ? kNames[i] : "box";
}

const Mesh& UnitMesh(PrimitiveShape shape, MeshDetail detail) {
  constexpr size_t kShapes = kNames.size();
  // Ordered by detail, then shape: Sphere (3) at Half (1) is entry 1 * 7 + 3 = 10.
  static const std::array<Mesh, kShapes* kMeshDetailCount> meshes = [] {
    std::array<Mesh, kShapes * kMeshDetailCount> m;
    constexpr int kSegments[kMeshDetailCount] = {24, 12, 6};
    for (size_t d = 0; d < kMeshDetailCount; ++d)
      for (size_t i = 0; i < kShapes; ++i)
        m[d * kShapes + i] = Build(static_cast<PrimitiveShape>(i), kSegments[d]);
    return m;
  }();
  // A value outside its enum falls back to full detail or to the box, so the index stays inside
  // the table.
  const auto i = static_cast<size_t>(shape);
  const auto d = static_cast<size_t>(detail);
  return meshes[(d < kMeshDetailCount ? d : 0) * kShapes + (i < kShapes ? i : 0)];
}

}  // namespace engine
