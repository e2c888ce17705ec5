#pragma once
// A depth map of the scene seen from the directional light, fitted each frame round the part of
// the view near the eye; the mesh shader compares against it for shadows. Needs a current context.
#include "engine/core/MathTypes.h"

namespace engine::gl {

class GlShadowMap {
 public:
  GlShadowMap() = default;
  ~GlShadowMap();
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;

  // False, logged, where the GPU cannot draw depth into a texture: callers keep blob shadows.
  bool Init(int size);
  bool Ready() const { return fbo_ != 0; }
  int Size() const { return size_; }
  unsigned Texture() const { return depth_; }

  // Fits the light's view round the part of `viewProj`'s view that lies up to `distance` in front
  // of the eye, with room behind for casters between the light and that part.
  void Fit(const Mat4& viewProj, const Vec3& eye, const Vec3& forward, const Vec3& lightDir,
           float distance);
  const Mat4& LightViewProj() const { return lightViewProj_; }
  // World units per texel of the last fit: how far the shader pushes its look-ups off a surface.
  float TexelWorldSize() const { return texelWorld_; }

  // Draws into the map from here (cleared) until End, which puts back the framebuffer and
  // viewport that were bound before.
  void Begin();
  void End();

 private:
  unsigned fbo_ = 0, depth_ = 0;
  int size_ = 0;
  int previousFbo_ = 0;
  int previousViewport_[4] = {0, 0, 0, 0};
  Mat4 lightViewProj_{1};
  float texelWorld_ = 0.0f;
};

}  // namespace engine::gl
