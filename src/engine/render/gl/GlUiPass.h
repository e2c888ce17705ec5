#pragma once
// Draws the screen-space canvases over the 3D view: images, plain graphics and text labels, in
// canvas order and, inside a canvas, back to front by sibling order, with canvas-group alpha
// applied. Consecutive elements that share textures go into one draw.
#include <cstdint>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/gl/GlFrameStats.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/ui/UiRect.h"

namespace engine {
class Canvas;
class Graphic;
class World;
class SdfTextGeometryProvider;
}  // namespace engine

namespace engine::gl {

class GlTextures;

class GlUiPass {
 public:
  GlUiPass() = default;
  ~GlUiPass();
  GlUiPass(const GlUiPass&) = delete;
  GlUiPass& operator=(const GlUiPass&) = delete;

  bool Init();
  // `text` may be null: labels then draw nothing.
  void Draw(const World& world, GlTextures& textures, SdfTextGeometryProvider* text,
            GlFrameStats& stats);

 private:
  struct Vertex {
    Vec2 position;
    Vec2 uv;
    ColorF color;
    ColorF outline;
    // x: 0 image, 1 distance-field text; y: outline width (0..1 of the field's reach).
    Vec4 params;
  };
  struct Batch {
    unsigned image = 0;  // 0: not chosen yet
    unsigned atlas = 0;
    int first = 0;
    int count = 0;
  };
  void AddQuad(const Vec2 corners[4], const Vec2 uv[4], const ColorF& color, const ColorF& outline,
               const Vec4& params, unsigned image, unsigned atlas);
  // Cuts an upright quad to clip_; false when nothing of it is left.
  bool Clip(Vec2 corners[4], Vec2 uv[4]) const;
  void AddGraphic(Graphic& g, GlTextures& textures, SdfTextGeometryProvider* text);
  // Every graphic of canvases_ into vertices_ and batches_.
  void Collect(GlTextures& textures, SdfTextGeometryProvider* text);

  static constexpr uint64_t kAtlasClearRetryDraws = 600;

  GlProgram program_;
  int projection_ = -1, imageSampler_ = -1, atlasSampler_ = -1;
  unsigned vao_ = 0, vbo_ = 0;
  size_t capacity_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::vector<Canvas*> canvases_;
  std::vector<Graphic*> graphics_;
  bool clipping_ = false;
  UiRect clip_;
  uint64_t draws_ = 0;
  uint64_t nextClearDraw_ = 0;
};

}  // namespace engine::gl
