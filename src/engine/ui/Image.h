#pragma once
// A UI graphic that shows a sprite tinted by its colour (a flat colour without a sprite).
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  const SpritePtr& GetSprite() const { return sprite_; }
  void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
  // Sizes the element to the sprite's pixel size (anchors collapsed onto the lower one, so the
  // size no longer follows the parent). Nothing happens without a sprite.
  void SetNativeSize();

 private:
  SpritePtr sprite_;
};

}  // namespace engine
