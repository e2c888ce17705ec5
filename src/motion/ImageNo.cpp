/*
 * Fills in the UI-image steps of a digit display: a new digit object gets a RectTransform at
 * anchored position zero, and its image takes the raycast flag, sprite and colour.
 */
#include "motion/ImageNo.h"

#include "engine/ui/RectTransform.h"

void ImageNo::ChangeRaycastTarget(bool raycastTarget) {
  _raycastTarget = raycastTarget;
  InitComponents();
}

void ImageNo::PrepareDigitObject(engine::SceneObject& object) {
  object.AddComponent<engine::RectTransform>()->SetAnchoredPosition({0.0f, 0.0f});
}

void ImageNo::InitComponent(engine::Image& image) {
  image.SetRaycastTarget(_raycastTarget);
}

void ImageNo::UpdateComponent(engine::Image& image, const engine::SpritePtr& sprite,
                              const engine::ColorF& color) {
  image.SetSprite(sprite);
  image.SetColor(color);
  // After SetSprite, because the native size comes from the sprite.
  image.SetNativeSize();
}
