#pragma once
// What one rendered frame cost the GPU interface.
namespace engine::gl {

struct GlFrameStats {
  int drawCalls = 0;
  int meshInstances = 0;
  int particles = 0;
  int sprites = 0;
  int uiQuads = 0;
  int shadows = 0;
};

}  // namespace engine::gl
