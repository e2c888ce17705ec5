#pragma once
// Small helpers for authoring screen layouts in code: canvases, panels, texts and buttons on the
// 540 x 960 portrait reference, placed by anchors; canvases scale the reference to the screen.
#include <string>
#include <string_view>

#include "engine/core/MathTypes.h"
#include "engine/text/RichTextLabel.h"

namespace engine {
class Button;
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class SceneObject;
class World;
}  // namespace engine

namespace content::widgets {

// The screen layouts are authored on this portrait size; canvases scale from it.
inline constexpr float kReferenceWidth = 540.0f;
inline constexpr float kReferenceHeight = 960.0f;

engine::Canvas* MakeCanvas(engine::World& world, std::string name, int sortingOrder);
// Stretched over its parent.
engine::RectTransform* MakeFullRect(engine::World& world, std::string name,
                                    engine::RectTransform* parent);
// Anchored at `anchor` (0..1 of the parent) with `size` pixels and an offset.
engine::RectTransform* MakeRect(engine::World& world, std::string name,
                                engine::RectTransform* parent, engine::Vec2 anchor,
                                engine::Vec2 size, engine::Vec2 offset = {0, 0});
engine::Image* AddPanel(engine::RectTransform& rect, engine::ColorF color, bool raycastTarget);
engine::RichTextLabel* AddText(engine::RectTransform& rect, std::string_view text, float fontSize,
                               engine::ColorF color, float outlineWidth = 0.2f,
                               engine::TextAlignment alignment = engine::TextAlignment::Center);
// A label showing the player's text `key` in the chosen language (see ui::SetPlayerText).
engine::RichTextLabel* AddPlayerText(
    engine::RectTransform& rect, std::string_view key, float fontSize, engine::ColorF color,
    float outlineWidth = 0.2f, engine::TextAlignment alignment = engine::TextAlignment::Center,
    bool cutToFit = false);
// A panel with a centred caption that raises onClick.
engine::Button* MakeButton(engine::World& world, std::string name, engine::RectTransform* parent,
                           engine::Vec2 anchor, engine::Vec2 size, std::string_view caption,
                           engine::ColorF color);

inline engine::ColorF Rgb(int r, int g, int b, float a = 1) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

}  // namespace content::widgets
