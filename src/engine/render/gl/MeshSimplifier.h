#pragma once
// Coarse copies of the built-in meshes for things that cover few pixels: vertices are merged
// per cell of a grid over the unit box (with `keepCreases`, also per facing, so caps keep a
// sharp rim), and triangles that collapse or turn over are dropped. Winding is kept.
#include "engine/render/Mesh.h"

namespace engine::gl {

// `cells` per axis over [-0.5, 0.5]; fewer cells, fewer triangles.
Mesh SimplifyByClustering(const Mesh& mesh, int cells, bool keepCreases = false);

}  // namespace engine::gl
