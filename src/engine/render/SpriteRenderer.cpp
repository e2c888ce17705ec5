/*
 * Keeps a sprite renderer in its world's draw list from OnEnable until OnDisable or destruction,
 * whichever comes first.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/RenderList.h"

namespace engine {

SpriteRenderer::~SpriteRenderer() {
  RenderList<SpriteRenderer>::Remove(this);
}
void SpriteRenderer::OnEnable() {
  RenderList<SpriteRenderer>::Add(this);
}
void SpriteRenderer::OnDisable() {
  RenderList<SpriteRenderer>::Remove(this);
}

}  // namespace engine
