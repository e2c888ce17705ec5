/*
 * Builds the debug menu's widgets and canvas in code. Root and Child make the rectangles, the
 * Build functions add panels, labels and engine controls and hand those to the matching debug
 * component, and RegisterDebugTemplates files the builders under resource names. BuildDebugMenu
 * makes only the frame, a canvas with a background and an empty column, and puts no widgets in it.
 * The templates have to be registered before anything asks for them by name.
 */
#include "content/DebugContent.h"

#ifndef SPINRACE_NO_DEBUG_MENU

#include "content/UiBuilder.h"
#include "debug/DebugButton.h"
#include "debug/DebugMenu.h"
#include "debug/DebugOption.h"
#include "debug/DebugSliderBase.h"
#include "debug/DebugToggle.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace content {

using engine::RectTransform;
using engine::Vec2;

namespace {

bool debugMenuEnabled = false;

const engine::ColorF kWidget = widgets::Rgb(38, 52, 92, 0.95f);
const engine::ColorF kText{1, 1, 1, 1};

// A widget root: top-left pivot, so layout groups and the menu place it by its corner.
RectTransform* Root(engine::World& world, const char* name, Vec2 size) {
  // Anchors and pivot share the top-left corner, so a position is the distance from the parent's
  // corner, with y negative downwards.
  RectTransform* rect = RectTransform::Create(world, name);
  rect->SetAnchors({0, 1}, {0, 1});
  rect->SetPivot({0, 1});
  rect->SetSizeDelta(size);
  return rect;
}

// With equal anchors `sizeDelta` is the size itself; with stretched anchors it is added to the
// parent's size. The toggle's checkmark, {0, 0} to {1, 1} with {-12, -12} in a 36 unit box, comes
// out 24 by 24.
RectTransform* Child(engine::World& world, const char* name, RectTransform* parent, Vec2 anchorMin,
                     Vec2 anchorMax, Vec2 sizeDelta = {0, 0}, Vec2 offset = {0, 0}) {
  RectTransform* rect = RectTransform::Create(world, name, parent);
  rect->SetAnchors(anchorMin, anchorMax);
  rect->SetSizeDelta(sizeDelta);
  rect->SetAnchoredPosition(offset);
  return rect;
}

// Draws nothing. Its height of 56 is that of a button or toggle, so a gap does not make a row of
// them taller.
engine::SceneObject* BuildSpace(engine::World& world) {
  RectTransform* rect = Root(world, "DebugSpace", {16, 56});
  rect->Owner().AddComponent<engine::LayoutElement>();
  return &rect->Owner();
}

// The label starts empty; DebugButton is given both the label and the engine button, so the
// caption is set through the widget once a copy exists.
engine::SceneObject* BuildButton(engine::World& world) {
  RectTransform* rect = Root(world, "DebugButton", {200, 56});
  widgets::AddPanel(*rect, kWidget, true);
  auto* button = rect->Owner().AddComponent<engine::Button>();
  RectTransform* label = Child(world, "Text", rect, {0, 0}, {1, 1});
  auto* widget = rect->Owner().AddComponent<DebugButton>();
  widget->m_Button = button;
  widget->m_Text = widgets::AddText(*label, "", 24, kText, 0.15f);
  return &rect->Owner();
}

engine::SceneObject* BuildToggle(engine::World& world) {
  RectTransform* rect = Root(world, "DebugToggle", {280, 56});
  engine::Image* image = widgets::AddPanel(*rect, kWidget, true);
  auto* toggle = rect->Owner().AddComponent<engine::Toggle>();
  RectTransform* box = Child(world, "Box", rect, {0, 0.5f}, {0, 0.5f}, {36, 36}, {28, 0});
  widgets::AddPanel(*box, widgets::Rgb(20, 24, 40), false);
  RectTransform* check = Child(world, "Checkmark", box, {0, 0}, {1, 1}, {-12, -12});
  toggle->SetCheckmark(widgets::AddPanel(*check, widgets::Rgb(120, 230, 140), false));
  // The text gives up 56 units on the left to the tick box, leaving 280 - 56 = 224, and is shifted
  // right by half of that.
  RectTransform* label = Child(world, "Text", rect, {0, 0}, {1, 1}, {-56, 0}, {28, 0});
  auto* widget = rect->Owner().AddComponent<DebugToggle>();
  widget->m_Toggle = toggle;
  widget->m_Image = image;
  widget->m_Text = widgets::AddText(*label, "", 22, kText, 0.15f, engine::TextAlignment::Left);
  // The same colour the panel was made with, so a toggle that has never been switched looks like
  // one that is off.
  widget->m_OffColor = kWidget;
  widget->m_OnColor = widgets::Rgb(40, 110, 70, 0.95f);
  return &rect->Owner();
}

// Title and value on top, the track below, a field for typing the value on the right.
template <typename Widget>
engine::SceneObject* BuildSlider(engine::World& world, bool wholeNumbers) {
  // One body serves both slider kinds; `Widget` only has to offer m_Slider, m_InputField and
  // m_Text. Under the label, the 172 wide track and the 88 wide field share the 300 units, which
  // leaves 40 for margins and the gap between them.
  RectTransform* rect = Root(world, "DebugSlider", {300, 96});
  widgets::AddPanel(*rect, kWidget, true);
  RectTransform* label = Child(world, "Text", rect, {0, 1}, {1, 1}, {-24, 36}, {0, -22});
  RectTransform* track = Child(world, "Track", rect, {0, 0}, {0, 0}, {172, 20}, {102, 28});
  widgets::AddPanel(*track, widgets::Rgb(20, 24, 40), true);
  auto* slider = track->Owner().AddComponent<engine::Slider>();
  slider->SetWholeNumbers(wholeNumbers);
  RectTransform* fill = Child(world, "Fill", track, {0, 0}, {0, 1});
  // The pivot is on the left edge, so the fill extends rightwards from the start of the track
  // whatever its width.
  fill->SetPivot({0, 0.5f});
  widgets::AddPanel(*fill, widgets::Rgb(90, 140, 230), false);
  RectTransform* handle = Child(world, "Handle", track, {0, 0}, {0, 1}, {22, 20});
  widgets::AddPanel(*handle, kText, false);
  slider->SetFillRect(fill);
  slider->SetHandleRect(handle);

  RectTransform* box = Child(world, "InputField", rect, {1, 0}, {1, 0}, {88, 44}, {-54, 32});
  widgets::AddPanel(*box, widgets::Rgb(235, 238, 245), true);
  auto* field = box->Owner().AddComponent<engine::InputField>();
  // Typing a number replaces the one shown.
  field->SetReplaceOnFocus(true);
  // Follows the slider's whole-number setting, so the field accepts the same kind of number as the
  // slider holds.
  field->SetContentType(wholeNumbers ? engine::InputField::ContentType::IntegerNumber
                                     : engine::InputField::ContentType::DecimalNumber);
  // Room for any 32-bit integer: -2147483648 takes 11 characters.
  field->SetCharacterLimit(12);
  RectTransform* text = Child(world, "Text", box, {0, 0}, {1, 1}, {-12, 0});
  field->SetTextComponent(
      widgets::AddText(*text, "", 22, widgets::Rgb(20, 24, 40), 0, engine::TextAlignment::Left));
  RectTransform* hint = Child(world, "Placeholder", box, {0, 0}, {1, 1}, {-12, 0});
  field->SetPlaceholder(widgets::AddText(*hint, "type", 20, widgets::Rgb(120, 124, 140), 0,
                                         engine::TextAlignment::Left));
  RectTransform* caret = Child(world, "Caret", box, {0, 0.5f}, {0, 0.5f}, {2, 28}, {8, 0});
  field->SetCaret(widgets::AddPanel(*caret, widgets::Rgb(20, 24, 40), false));

  auto* widget = rect->Owner().AddComponent<Widget>();
  widget->m_Slider = slider;
  widget->m_InputField = field;
  widget->m_Text = widgets::AddText(*label, "", 22, kText, 0.15f, engine::TextAlignment::Left);
  return &rect->Owner();
}

template <typename Group>
Group* AddGroup(RectTransform& rect) {
  // The group sizes the rectangle to its children in both directions, which is why the rows and
  // columns using it start at {0, 0}.
  auto* group = rect.Owner().AddComponent<Group>();
  group->SetFitToContent(true, true);
  return group;
}

engine::SceneObject* BuildHorizontal(engine::World& world) {
  RectTransform* rect = Root(world, "DebugHorizontal", {0, 0});
  auto* group = AddGroup<engine::HorizontalLayoutGroup>(*rect);
  group->SetSpacing(8);
  // Children of different heights, such as a 96 high slider beside a 56 high button, line up on
  // their middles.
  group->SetChildAlignment(engine::ChildAlignment::MiddleLeft);
  return &rect->Owner();
}

engine::SceneObject* BuildVertical(engine::World& world) {
  RectTransform* rect = Root(world, "DebugVertical", {0, 0});
  auto* group = AddGroup<engine::VerticalLayoutGroup>(*rect);
  group->SetSpacing(8);
  return &rect->Owner();
}

engine::SceneObject* BuildGrid(engine::World& world) {
  RectTransform* rect = Root(world, "DebugGrid", {416, 0});
  auto* group = rect->Owner().AddComponent<engine::GridLayoutGroup>();
  // The width stays fixed and only the height follows the content. 416 is two cells of 200 plus
  // one gap of 8, so the grid has two columns.
  group->SetFitToContent(false, true);
  group->SetCellSize({200, 56});
  group->SetSpacing({8, 8});
  return &rect->Owner();
}

}  // namespace

// Only stores the flag. No builder here reads it, so it has to be set before the code that decides
// on building the menu asks for it; a later change neither adds nor removes a menu.
void SetDebugMenuEnabled(bool enabled) {
  debugMenuEnabled = enabled;
}

bool DebugMenuEnabled() {
  return debugMenuEnabled;
}

void RegisterDebugTemplates() {
  engine::Templates::Register("Prefabs/Debug/Space", BuildSpace);
  engine::Templates::Register("Prefabs/Debug/Button", BuildButton);
  engine::Templates::Register("Prefabs/Debug/Toggle", BuildToggle);
  // Wrapped in a lambda because the builder needs the whole-number choice as well, while a
  // registered builder is called with the world alone. The component type and the flag must agree.
  engine::Templates::Register("Prefabs/Debug/IntSlider", [](engine::World& w) {
    return BuildSlider<DebugIntSlider>(w, true);
  });
  engine::Templates::Register("Prefabs/Debug/FloatSlider", [](engine::World& w) {
    return BuildSlider<DebugFloatSlider>(w, false);
  });
  engine::Templates::Register("Prefabs/Debug/HorizontalLayoutGroup", BuildHorizontal);
  engine::Templates::Register("Prefabs/Debug/VerticalLayoutGroup", BuildVertical);
  engine::Templates::Register("Prefabs/Debug/GridLayoutGroup", BuildGrid);
}

engine::SceneObject* BuildDebugMenu(engine::World& world, engine::SceneObject* parent) {
  // Over the screens, under the fade cover.
  engine::Canvas* canvas = widgets::MakeCanvas(world, "DebugCanvas", 90);
  // `parent` may be null; the canvas then stays where MakeCanvas put it.
  if (parent) canvas->GetTransform().SetParent(&parent->GetTransform(), false);
  RectTransform* root = canvas->Rect();

  // While open, the dimmed background takes every touch the widgets do not.
  RectTransform* bg = widgets::MakeFullRect(world, "Background", root);
  widgets::AddPanel(*bg, {0, 0, 0, 0.55f}, true);
  auto* bgGroup = bg->Owner().AddComponent<engine::CanvasGroup>();
  // Starts closed: invisible, and letting touches through. Both settings belong together, since an
  // invisible background that still blocked would swallow the game's touches.
  bgGroup->SetAlpha(0);
  bgGroup->SetBlocksRaycasts(false);

  // A sibling of the background, not its child, so the background group's zero alpha does not hide
  // the column. It starts without a size because its layout group fits it to what is put in.
  RectTransform* top = Root(world, "Top", {0, 0});
  top->GetTransform().SetParent(&root->GetTransform(), false);
  // Below the race screen's top row, so the button never covers the stage number.
  top->SetAnchoredPosition({12, -88});
  auto* column = AddGroup<engine::VerticalLayoutGroup>(*top);
  column->SetSpacing(8);

  auto* menu = canvas->Owner().AddComponent<Debugs::DebugMenu>();
  menu->m_DebugParam = DebugParam::Load(kDebugParamPath);
  menu->m_BgCanvasGroup = bgGroup;
  menu->m_TopTransform = &top->Owner();
  canvas->Owner().AddComponent<DebugOption>();
  return &canvas->Owner();
}

}  // namespace content

#endif  // SPINRACE_NO_DEBUG_MENU
