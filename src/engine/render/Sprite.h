#pragma once
// A picture: a rectangle of a texture. Sprites are assets shared by the renderers and images
// that show them.
#include <memory>
#include <string>

#include "engine/core/MathTypes.h"

namespace engine {

struct Sprite {
  std::string name;
  // Native size in pixels.
  Vec2 size{0, 0};
  // Placeholder until the render backend loads textures; 0 = none (draws a flat colour).
  int textureId = 0;
  // Part of the texture, in 0..1 texture coordinates: x, y, width, height.
  Vec4 uvRect{0, 0, 1, 1};
  // Pixels per world unit when drawn by a sprite renderer.
  float pixelsPerUnit = 100.0f;

  Vec2 WorldSize() const { return size / pixelsPerUnit; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

inline SpritePtr MakeSprite(std::string name, Vec2 size, int textureId = 0) {
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  s->size = size;
  s->textureId = textureId;
  return s;
}

}  // namespace engine
