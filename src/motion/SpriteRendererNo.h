/*
 * Binds the digit row of SpriteNo to world sprite renderers and gives all its digits one sorting
 * layer and order.
 */
#pragma once
// A number of digit sprites drawn in the world.
#include <string>

#include "engine/render/SpriteRenderer.h"
#include "motion/SpriteNo.h"

class SpriteRendererNo : public SpriteNo<engine::SpriteRenderer> {
 public:
  // Authored.
  std::string _sortingLayerName = "Default";
  int _sortingOrder = 0;

  // Assigning the fields directly leaves existing digits unchanged; these setters also push the
  // value to them.
  void ChangeSortingLayerName(std::string sortingLayerName);
  void ChangeSortingOrder(int sortingOrder);

 protected:
  void InitComponent(engine::SpriteRenderer& renderer) override;
  void UpdateComponent(engine::SpriteRenderer& renderer, const engine::SpritePtr& sprite,
                       const engine::ColorF& color) override;
};
