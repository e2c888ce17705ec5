/*
 * Assembles UI objects from engine components: a scaled root canvas, rects placed under a parent,
 * and the images, labels and buttons put on them. The Make functions create a new object in the
 * given world, while the Add functions attach a component to a rect that already exists, so a rect
 * has to be made first. A button is composed from the other helpers: a rect, a panel, and a child
 * rect that holds the caption.
 */
#include "content/UiBuilder.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/MinTouchTarget.h"
#include "engine/ui/RectTransform.h"
#include "ui/Texts.h"

namespace content::widgets {

engine::Canvas* MakeCanvas(engine::World& world, std::string name, int sortingOrder) {
  engine::RectTransform* rect = engine::RectTransform::Create(world, std::move(name));
  // Before the canvas, so that its first layout is already scaled. The whole portrait
  // reference stays visible: a landscape screen gets a wider canvas, a tall one a taller one.
  auto* scaler = rect->Owner().AddComponent<engine::CanvasScaler>();
  scaler->m_ReferenceResolution = {kReferenceWidth, kReferenceHeight};
  scaler->m_ScreenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
  auto* canvas = rect->Owner().AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(sortingOrder);
  return canvas;
}

engine::RectTransform* MakeFullRect(engine::World& world, std::string name,
                                    engine::RectTransform* parent) {
  engine::RectTransform* rect = engine::RectTransform::Create(world, std::move(name), parent);
  rect->StretchToParent();
  return rect;
}

engine::RectTransform* MakeRect(engine::World& world, std::string name,
                                engine::RectTransform* parent, engine::Vec2 anchor,
                                engine::Vec2 size, engine::Vec2 offset) {
  engine::RectTransform* rect = engine::RectTransform::Create(world, std::move(name), parent);
  // Both anchors are the same point, so the size delta is the rect's whole size and does not
  // stretch with the parent.
  rect->SetAnchors(anchor, anchor);
  // With a centred pivot the offset runs from the anchor to the rect's middle: at anchor {0, 0}, a
  // {200, 100} rect needs offset {100, 50} to sit flush in that corner.
  rect->SetPivot({0.5f, 0.5f});
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(offset);
  return rect;
}

engine::Image* AddPanel(engine::RectTransform& rect, engine::ColorF color, bool raycastTarget) {
  auto* image = rect.Owner().AddComponent<engine::Image>();
  image->SetColor(color);
  image->SetRaycastTarget(raycastTarget);
  return image;
}

engine::RichTextLabel* AddText(engine::RectTransform& rect, std::string_view text, float fontSize,
                               engine::ColorF color, float outlineWidth,
                               engine::TextAlignment alignment) {
  auto* label = rect.Owner().AddComponent<engine::RichTextLabel>();
  label->SetText(text);
  label->SetFontSize(fontSize);
  label->SetColor(color);
  label->SetOutlineWidth(outlineWidth);
  label->SetOutlineColor({0.05f, 0.05f, 0.1f, 1});
  label->SetAlignment(alignment);
  // Labels let touches through, so a press on a button's caption reaches the panel behind it.
  label->SetRaycastTarget(false);
  return label;
}

engine::RichTextLabel* AddPlayerText(engine::RectTransform& rect, std::string_view key,
                                     float fontSize, engine::ColorF color, float outlineWidth,
                                     engine::TextAlignment alignment, bool cutToFit) {
  // Styled while still empty, so SetPlayerText receives a label that already has its font size and
  // outline.
  engine::RichTextLabel* label = AddText(rect, "", fontSize, color, outlineWidth, alignment);
  ui::SetPlayerText(*label, ui::Texts::Get(key), cutToFit);
  return label;
}

// The caption is shown as passed, not looked up as a text key the way AddPlayerText does.
engine::Button* MakeButton(engine::World& world, std::string name, engine::RectTransform* parent,
                           engine::Vec2 anchor, engine::Vec2 size, std::string_view caption,
                           engine::ColorF color) {
  // The name is copied, not moved, because the caption's object name is built from it below.
  engine::RectTransform* rect = MakeRect(world, name, parent, anchor, size);
  AddPanel(*rect, color, true);
  auto* button = rect->Owner().AddComponent<engine::Button>();
  // Big enough for a thumb however small the screen scales the layout.
  rect->Owner().AddComponent<engine::MinTouchTarget>();
  engine::RectTransform* label = MakeFullRect(world, name + "Label", rect);
  // The font follows the button's height alone: a height of 100 gives size 45.
  AddText(*label, caption, size.y * 0.45f, {1, 1, 1, 1});
  return button;
}

}  // namespace content::widgets
