#pragma once
// Helpers on the UI widgets and on textures.
#include <string>

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiRect.h"

namespace engine {
class RectTransform;
class ScrollView;
class Slider;
}  // namespace engine

namespace SliderExtension {
// The value changes (clamped, rounded on a whole-number slider) without telling the listeners.
void SetValueWithoutNotify(engine::Slider& self, float value);
}  // namespace SliderExtension

namespace ScrollRectExtension {
// Scrolls the view's content on its one scrolling axis (vertical first) so that `item`, a
// rectangle inside the content, shows whole, with the given margins kept free around it.
void ScrollItemVisible(engine::ScrollView& self, const engine::RectTransform* item);
void ScrollItemVisible(engine::ScrollView& self, const engine::RectTransform* item,
                       float offsetLeft, float offsetTop, float offsetRight, float offsetBottom);
// Margins as x = left, y = top, width = right, height = bottom.
void ScrollItemVisible(engine::ScrollView& self, const engine::RectTransform* item,
                       const engine::UiRect& offset);
void ScrollItemVisible(engine::ScrollView& self, const engine::RectTransform* item,
                       const engine::LayoutPadding& offset);
}  // namespace ScrollRectExtension

namespace TextureExtension {
// A new texture of the same size with the source's colours and no transparency; 0 when the
// source is unknown.
int Copy(int textureId);
}  // namespace TextureExtension
