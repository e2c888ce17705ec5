/*
 * Puts small helpers on top of the engine's sliders, scroll views and textures. The scrolling
 * overloads all end in the one taking four separate margins, which works out the item's edges,
 * compares them with the visible part of the content and moves the content. The slider helper
 * forwards to the widget, and the texture helper looks its source up before copying.
 */
#include "util/WidgetExtensions.h"

#include "engine/core/SceneObject.h"
#include "engine/render/TextureStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"

namespace SliderExtension {
void SetValueWithoutNotify(engine::Slider& self, float value) {
  self.SetValueWithoutNotify(value);
}
}  // namespace SliderExtension

namespace ScrollRectExtension {

void ScrollItemVisible(engine::ScrollView& self, const engine::RectTransform* item) {
  ScrollItemVisible(self, item, 0, 0, 0, 0);
}

void ScrollItemVisible(engine::ScrollView& self, const engine::RectTransform* item,
                       float offsetLeft, float offsetTop, float offsetRight, float offsetBottom) {
  engine::RectTransform* content = self.Content();
  const engine::RectTransform* view = self.Viewport();
  // Without a viewport of its own, the scroll view's own rectangle serves as the visible area.
  if (!view) view = self.Owner().GetComponent<engine::RectTransform>();
  if (!item || !content || !view) return;
  // The content hangs from the view's top-left: its anchored position is how far it has moved
  // (y up to scroll down, x left to scroll right), and the item's place is measured from the
  // content's top-left.
  const engine::Vec2 size = item->Size();
  const engine::Vec2 pivot = item->Pivot();
  // The local position is used as a place in the content, which holds for an item placed directly
  // under it.
  const engine::Vec3 at = item->GetTransform().LocalPosition();
  const engine::Vec2 viewSize = view->Size();
  engine::Vec2 c = content->AnchoredPosition();
  if (self.Vertical()) {
    // With y at -250, a centred pivot and a height of 100, the edges are -200 and -300. In a view
    // 200 high at c.y = 0 the lower edge is hidden, so c.y becomes 300 - 200 = 100, or 110 with a
    // bottom margin of 10.
    const float top = at.y + (1 - pivot.y) * size.y;
    const float bottom = at.y - pivot.y * size.y;
    if (top + offsetTop > -c.y)
      c.y = -top - offsetTop;
    else if (viewSize.y + bottom - offsetBottom < -c.y)
      c.y = -bottom - viewSize.y + offsetBottom;
  } else {
    // The sideways case has its signs turned round: edges at 200 and 300 in a view 200 wide move
    // c.x from 0 to -100.
    const float left = at.x - pivot.x * size.x;
    const float right = at.x + (1 - pivot.x) * size.x;
    if (left - offsetLeft < -c.x)
      c.x = -left + offsetLeft;
    else if (right + offsetRight - viewSize.x > -c.x)
      c.x = viewSize.x - right - offsetRight;
  }
  content->SetAnchoredPosition(c);
}

void ScrollItemVisible(engine::ScrollView& self, const engine::RectTransform* item,
                       const engine::UiRect& offset) {
  ScrollItemVisible(self, item, offset.x, offset.y, offset.width, offset.height);
}

void ScrollItemVisible(engine::ScrollView& self, const engine::RectTransform* item,
                       const engine::LayoutPadding& offset) {
  ScrollItemVisible(self, item, offset.left, offset.top, offset.right, offset.bottom);
}

}  // namespace ScrollRectExtension

namespace TextureExtension {
int Copy(int textureId) {
  const engine::TextureData* source = engine::TextureStore::Find(textureId);
  if (!source) return 0;
  return engine::TextureStore::CopyOpaque(textureId, source->name);
}
}  // namespace TextureExtension
