#pragma once
// Draws a sprite as a quad in its object's transform, tinted by its colour, ordered by sorting
// layer and order among the other sprites.
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

template <typename T>
class RenderList;

class SpriteRenderer : public Renderer {
 public:
  ~SpriteRenderer() override;

  const SpritePtr& GetSprite() const { return sprite_; }
  void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
  ColorF Color() const { return color_; }
  void SetColor(const ColorF& c) { color_ = c; }
  bool FlipX() const { return flipX_; }
  void SetFlipX(bool f) { flipX_ = f; }
  bool FlipY() const { return flipY_; }
  void SetFlipY(bool f) { flipY_ = f; }
  // Quad size in local units: the sprite's world size, zero without a sprite.
  Vec2 DrawSize() const { return sprite_ ? sprite_->WorldSize() : Vec2(0); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderList<SpriteRenderer>;
  int renderListIndex_ = -1;  // place in the world's list, -1 while out
  SpritePtr sprite_;
  ColorF color_{};
  bool flipX_ = false;
  bool flipY_ = false;
};

}  // namespace engine
