#pragma once
// The sky behind everything: a gradient from the colour below the horizon through the horizon
// to the zenith, by the height of each pixel's view ray. One triangle over the whole screen.
#include "engine/core/MathTypes.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/gl/GlProgram.h"

namespace engine::gl {

struct GlFrameStats;

class GlSkyPass {
 public:
  GlSkyPass() = default;
  ~GlSkyPass();
  GlSkyPass(const GlSkyPass&) = delete;
  GlSkyPass& operator=(const GlSkyPass&) = delete;

  bool Init();
  // Over the whole viewport, writing no depth: what draws next covers it.
  void Draw(const Mat4& viewProj, const Vec3& eye, const Atmosphere& sky, GlFrameStats& stats);

 private:
  GlProgram program_;
  unsigned vao_ = 0;
  int invViewProj_ = -1, eye_ = -1, zenith_ = -1, horizon_ = -1, below_ = -1;
};

}  // namespace engine::gl
