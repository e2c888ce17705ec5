/*
 * Collapses the anchors, then sets the size delta, which alone is now the size.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetNativeSize() {
  RectTransform* rect = Rect();
  if (!sprite_ || !rect) return;
  rect->SetAnchors(rect->AnchorMin(), rect->AnchorMin());
  rect->SetSizeDelta(sprite_->size);
}

}  // namespace engine
