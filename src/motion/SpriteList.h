#pragma once
// Digit pictures for the sprite number displays: the sprite at index d shows digit d.
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"

class SpriteList {
 public:
  std::vector<engine::SpritePtr> m_Sprites;

  // Null when the index is outside the list.
  engine::SpritePtr GetSprite(int index) const {
    if (index < 0 || index >= static_cast<int>(m_Sprites.size())) return nullptr;
    return m_Sprites[index];
  }
};

using SpriteListPtr = std::shared_ptr<const SpriteList>;
