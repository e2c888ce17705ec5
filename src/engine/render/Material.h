#pragma once
// What a renderer draws with: a colour and, for the GL side, an optional texture. Shared between
// renderers until one asks for its own copy to tint.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/MathTypes.h"

namespace engine {

// Painted over a lit colour by the GL mesh shader. Tiles are fixed to the world (upward faces
// only), so that motion over a floor reads; an outline darkens where a surface turns away from
// the eye, so that a top stands out on a light floor; spin bands add stripes that turn with the
// mesh to the outline.
enum class SurfacePattern : uint8_t { None = 0, Tiles = 1, Outline = 2, SpinBands = 3 };

class Material {
 public:
  Material() = default;
  explicit Material(std::string name, ColorF color = {}) : name_(std::move(name)), color_(color) {}

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  ColorF Color() const { return color_; }
  void SetColor(const ColorF& c) { color_ = c; }
  // 0 = untextured. Filled in by the render backend.
  int TextureId() const { return textureId_; }
  void SetTextureId(int id) { textureId_ = id; }
  // Alpha-blended and drawn after the opaque pass.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool t) { transparent_ = t; }
  // Lit materials get the directional light; unlit ones show their colour as is (particles, UI).
  bool Lit() const { return lit_; }
  void SetLit(bool lit) { lit_ = lit; }
  SurfacePattern Pattern() const { return pattern_; }
  void SetPattern(SurfacePattern p) { pattern_ = p; }
  // Ground receives the shadows a camera's atmosphere casts on the ground plane, and casts none.
  bool Ground() const { return ground_; }
  void SetGround(bool ground) { ground_ = ground; }
  // Whether it casts those shadows; small things that are everywhere can do without them.
  bool CastsShadow() const { return castsShadow_ && !ground_; }
  void SetCastsShadow(bool casts) { castsShadow_ = casts; }

 private:
  std::string name_;
  ColorF color_{};
  int textureId_ = 0;
  bool transparent_ = false;
  bool lit_ = true;
  SurfacePattern pattern_ = SurfacePattern::None;
  bool ground_ = false;
  bool castsShadow_ = true;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
