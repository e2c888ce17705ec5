/*
 * Passes the sorting settings to each digit's renderer when it is created or when they change, and
 * the sprite and color at each refresh.
 */
#include "motion/SpriteRendererNo.h"

void SpriteRendererNo::ChangeSortingLayerName(std::string sortingLayerName) {
  _sortingLayerName = std::move(sortingLayerName);
  // Digits created later pick up the stored name in InitComponent; those already present need this
  // pass.
  InitComponents();
}

void SpriteRendererNo::ChangeSortingOrder(int sortingOrder) {
  _sortingOrder = sortingOrder;
  InitComponents();
}

void SpriteRendererNo::InitComponent(engine::SpriteRenderer& renderer) {
  renderer.SetSortingLayerName(_sortingLayerName);
  renderer.SetSortingOrder(_sortingOrder);
}

void SpriteRendererNo::UpdateComponent(engine::SpriteRenderer& renderer,
                                       const engine::SpritePtr& sprite,
                                       const engine::ColorF& color) {
  renderer.SetSprite(sprite);
  renderer.SetColor(color);
}
