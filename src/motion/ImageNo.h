#pragma once
// A number of UI digit images, each sized to its sprite.
#include "engine/ui/Image.h"
#include "motion/SpriteNo.h"

class ImageNo : public SpriteNo<engine::Image> {
 public:
  // Authored.
  bool _raycastTarget = false;

  void ChangeRaycastTarget(bool raycastTarget);

 protected:
  void PrepareDigitObject(engine::SceneObject& object) override;
  void InitComponent(engine::Image& image) override;
  void UpdateComponent(engine::Image& image, const engine::SpritePtr& sprite,
                       const engine::ColorF& color) override;
};
