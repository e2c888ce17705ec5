/*
 * Merges the vertices that fall into one grid cell into a single averaged vertex and rebuilds the
 * triangles on the merged ones. The first loop gives each vertex a cell key and sums positions and
 * normals per key, the second turns the sums into averages, and the third maps the old indices
 * through remap and filters the triangles.
 */
#include "engine/render/gl/MeshSimplifier.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace engine::gl {

Mesh SimplifyByClustering(const Mesh& mesh, int cells, bool keepCreases) {
  cells = std::max(1, cells);
  struct Cluster {
    Vec3 position{0};
    Vec3 normal{0};
    int count = 0;
    uint32_t index = 0;
  };
  std::unordered_map<uint64_t, uint32_t> keyToCluster;
  std::vector<Cluster> clusters;
  std::vector<uint32_t> remap(mesh.positions.size());
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const Vec3& p = mesh.positions[i];
    // A vertex without a normal counts as facing up, so it still adds to its cluster.
    const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
    auto cell = [&](float v) {
      // With 8 cells, 0.1 gives floor(0.6 * 8) = 4; 0.5 gives 8 and is clamped to 7, so the far
      // face joins the last cell.
      return static_cast<uint64_t>(
          std::clamp(static_cast<int>(std::floor((v + 0.5f) * cells)), 0, cells - 1));
    };
    // Facing in 27 buckets: vertices of a cap and of a side in one cell stay apart.
    auto facing = [](float v) { return static_cast<uint64_t>(std::lround(v * 1.2f) + 1); };
    // Ten bits per axis keep the cells apart for up to 1024 cells.
    uint64_t key = cell(p.x) | cell(p.y) << 10 | cell(p.z) << 20;
    if (keepCreases) key |= facing(n.x) << 30 | facing(n.y) << 32 | facing(n.z) << 34;
    auto [it, fresh] = keyToCluster.emplace(key, static_cast<uint32_t>(clusters.size()));
    if (fresh) clusters.emplace_back();
    Cluster& c = clusters[it->second];
    c.position += p;
    c.normal += n;
    ++c.count;
    remap[i] = it->second;
  }
  Mesh out;
  out.positions.reserve(clusters.size());
  out.normals.reserve(clusters.size());
  for (Cluster& c : clusters) {
    out.positions.push_back(c.position / static_cast<float>(c.count));
    const float len = glm::length(c.normal);
    // Opposite normals can cancel to zero, which cannot be normalised.
    out.normals.push_back(len > 0 ? c.normal / len : Vec3(0, 1, 0));
  }
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t a = remap[mesh.indices[t]], b = remap[mesh.indices[t + 1]],
                   c = remap[mesh.indices[t + 2]];
    if (a == b || b == c || a == c) continue;
    // Merging can flip a sliver; keep only triangles that still face like their normals.
    const Vec3 face =
        glm::cross(out.positions[b] - out.positions[a], out.positions[c] - out.positions[a]);
    const Vec3 n = out.normals[a] + out.normals[b] + out.normals[c];
    if (glm::dot(face, n) <= 0) continue;
    out.indices.insert(out.indices.end(), {a, b, c});
  }
  return out;
}

}  // namespace engine::gl
