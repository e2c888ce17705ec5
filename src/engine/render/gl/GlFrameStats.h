#pragma once
// What one rendered frame cost the GPU interface.
namespace engine::gl {

struct GlFrameStats {
  int drawCalls = 0;
  int triangles = 0;  // meshes, billboards, sprites and UI quads
  int meshInstances = 0;
  int particles = 0;
  int sprites = 0;
  int uiQuads = 0;
  int shadows = 0;
  // CPU time gathering the scene, and issuing GL calls (with a software rasteriser this includes
  // its vertex work); the UI pass counts as submission.
  float cpuPrepareMs = 0;
  float cpuSubmitMs = 0;
  float cpuUiMs = 0;  // the UI pass's share of cpuSubmitMs
};

}  // namespace engine::gl
