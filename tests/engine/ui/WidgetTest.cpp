// The widget kit driven through the real input path: a scripted finger feeds the input service,
// which feeds the UI event system, on a 540 x 960 screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/input/InputService.h"
#include "engine/input/InputUiFeed.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/text/RichTextLabel.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ViewportMask.h"

namespace {

using engine::UiRect;
using engine::Vec2;

class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::SetConsoleEnabled(false);
    engine::Screen::SetSize(540, 960);
    input = world.AddService<engine::InputService>();
    finger = input->Scripted();
    events = world.AddService<engine::UiEventSystem>(world);
    feed = std::make_unique<engine::InputUiFeed>(*input);
    events->SetInputSource(feed.get());
    canvas = world.CreateObject("Canvas")->AddComponent<engine::RectTransform>();
    canvas->Owner().AddComponent<engine::Canvas>();
  }

  engine::RectTransform* Element(const std::string& name, engine::RectTransform* parent,
                                 Vec2 corner, Vec2 size) {
    auto* rect = engine::RectTransform::Create(world, name, parent);
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(corner);
    return rect;
  }
  engine::Image* Panel(const std::string& name, engine::RectTransform* parent, Vec2 corner,
                       Vec2 size) {
    return Element(name, parent, corner, size)->Owner().AddComponent<engine::Image>();
  }
  void Frames(int n = 1) { world.RunFrames(n); }
  void Tap(Vec2 at) {
    finger->PressAt(at);
    Frames();
    finger->Release();
    Frames();
  }
  // Press, glide in `steps` frames, lift.
  void Drag(Vec2 from, Vec2 to, int steps = 5) {
    finger->PressAt(from);
    Frames();
    for (int i = 1; i <= steps; ++i) {
      finger->MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
      Frames();
    }
    finger->Release();
    Frames();
  }
  Vec2 Corner(engine::RectTransform* rect) { return rect->WorldRect().Min(); }

  engine::World world;
  engine::InputService* input = nullptr;
  engine::ScriptedInputSource* finger = nullptr;
  engine::UiEventSystem* events = nullptr;
  std::unique_ptr<engine::InputUiFeed> feed;
  engine::RectTransform* canvas = nullptr;
};

TEST_F(WidgetTest, ToggleFlipsOnTapAndShowsItsCheckmark) {
  engine::Image* box = Panel("Toggle", canvas, {100, 100}, {60, 60});
  auto* toggle = box->Owner().AddComponent<engine::Toggle>();
  engine::Image* check = Panel("Check", box->Rect(), {10, 10}, {40, 40});
  check->SetRaycastTarget(false);
  toggle->SetCheckmark(check);
  std::vector<bool> changes;
  toggle->onValueChanged.Add([&](bool on) { changes.push_back(on); });
  EXPECT_FALSE(check->Enabled());

  Tap({130, 130});
  Tap({130, 130});
  Tap({300, 300});  // beside it
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));

  toggle->SetIsOn(true);
  toggle->SetIsOn(true);  // no change, no event
  EXPECT_TRUE(check->Enabled());
  EXPECT_EQ(changes.size(), 3u);

  auto* group = box->Owner().AddComponent<engine::CanvasGroup>();
  group->SetInteractable(false);
  Tap({130, 130});
  EXPECT_TRUE(toggle->IsOn());
}

TEST_F(WidgetTest, SliderTakesTheValueUnderThePointer) {
  // 400 px wide from x = 70: x = 70 + 400 t.
  engine::Image* track = Panel("Slider", canvas, {70, 400}, {400, 40});
  auto* slider = track->Owner().AddComponent<engine::Slider>();
  engine::RectTransform* handle = Element("Handle", track->Rect(), {0, 0}, {20, 0});
  handle->SetPivot({0.5f, 0.5f});
  slider->SetHandleRect(handle);
  std::vector<float> changes;
  slider->onValueChanged.Add([&](float v) { changes.push_back(v); });

  struct Case {
    float min, max;
    bool whole;
    float pressX;
    float expected;
  } cases[] = {
      {0, 1, false, 170, 0.25f}, {1, 7, true, 270, 4}, {1, 7, true, 290, 4},
      {1, 7, true, 310, 5},      {1, 7, true, 70, 1},  {1, 7, true, 470, 7},
      {-2, 2, false, 470, 2.0f},
  };
  for (const Case& c : cases) {
    slider->SetMinValue(c.min);
    slider->SetMaxValue(c.max);
    slider->SetWholeNumbers(c.whole);
    slider->SetValueWithoutNotify(c.min);
    Tap({c.pressX, 420});
    EXPECT_FLOAT_EQ(slider->Value(), c.expected) << c.min << ".." << c.max << " at " << c.pressX;
  }
  // The handle sits on the value.
  EXPECT_NEAR(handle->WorldRect().Center().x, 470, 0.01f);

  // Dragging along the track follows the pointer, past the ends clamped.
  slider->SetMinValue(1);
  slider->SetMaxValue(7);
  slider->SetWholeNumbers(true);
  slider->SetValueWithoutNotify(1);
  changes.clear();
  Drag({80, 420}, {520, 430}, 4);
  EXPECT_EQ(slider->Value(), 7);
  EXPECT_EQ(changes, (std::vector<float>{3, 4, 6, 7}));

  // A narrower range pulls the value in and says so; NaN from code reads as the minimum.
  changes.clear();
  slider->SetMaxValue(5);
  EXPECT_EQ(changes, std::vector<float>{5});
  slider->SetValue(std::nanf(""));
  EXPECT_EQ(slider->Value(), 1);
}

// Records the drag events its element hears, and its clicks.
class DragProbe : public engine::Behaviour,
                  public engine::IPointerClickHandler,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
 public:
  std::vector<std::string> log;
  Vec2 moved{0, 0};
  void OnPointerClick(const engine::PointerEventData&) override { log.push_back("click"); }
  void OnBeginDrag(const engine::PointerEventData&) override { log.push_back("begin"); }
  void OnDrag(const engine::PointerEventData& d) override {
    log.push_back("drag");
    moved += d.delta;
  }
  void OnEndDrag(const engine::PointerEventData&) override { log.push_back("end"); }
};

TEST_F(WidgetTest, DragsBeginPastTheThresholdAndReplaceTheClick) {
  engine::Image* panel = Panel("Panel", canvas, {0, 0}, {540, 960});
  auto* probe = panel->Owner().AddComponent<DragProbe>();
  // A child without handlers: the parent's drag handler takes its drags.
  Panel("Child", panel->Rect(), {100, 100}, {50, 50});

  Drag({120, 120}, {124, 123}, 2);  // inside the threshold: a click
  EXPECT_EQ(probe->log, std::vector<std::string>{"click"});

  probe->log.clear();
  Drag({120, 120}, {120, 180}, 3);
  EXPECT_EQ(probe->log, (std::vector<std::string>{"begin", "drag", "drag", "drag", "end"}));
  // The whole way from the press, not from where the threshold was passed.
  EXPECT_EQ(probe->moved, Vec2(0, 60));
}

TEST_F(WidgetTest, InputFieldEditsWhatIsTyped) {
  engine::Image* box = Panel("Field", canvas, {100, 600}, {300, 60});
  auto* field = box->Owner().AddComponent<engine::InputField>();
  engine::RectTransform* textRect = Element("Text", box->Rect(), {0, 0}, {300, 60});
  auto* label = textRect->Owner().AddComponent<engine::RichTextLabel>();
  label->SetRaycastTarget(false);
  field->SetTextComponent(label);
  engine::Image* placeholder = Panel("Placeholder", box->Rect(), {0, 0}, {300, 60});
  placeholder->SetRaycastTarget(false);
  field->SetPlaceholder(placeholder);
  engine::Image* caret = Panel("Caret", box->Rect(), {0, 0}, {2, 50});
  caret->SetRaycastTarget(false);
  field->SetCaret(caret);
  std::vector<std::string> ended;
  field->onEndEdit.Add([&](const std::string& t) { ended.push_back(t); });

  // Typing before the field is selected goes nowhere.
  finger->TypeText("x");
  Frames();
  EXPECT_EQ(field->Text(), "");
  EXPECT_TRUE(placeholder->Enabled());

  Tap({200, 630});
  EXPECT_TRUE(field->IsFocused());
  EXPECT_TRUE(caret->Enabled());
  EXPECT_FALSE(placeholder->Enabled());
  finger->TypeText("あい<b>");
  Frames();
  finger->PressBackspace();
  finger->Compose("う");
  Frames();
  // The composition shows after the text but is not part of it.
  EXPECT_EQ(field->Text(), "あい<b");
  EXPECT_EQ(label->Text(), "あい<bう");
  EXPECT_FALSE(label->RichText());
  finger->PressEnter();
  Frames();
  EXPECT_EQ(ended, std::vector<std::string>{"あい<b"});
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(label->Text(), "あい<b");

  // Number fields keep what can be part of a number; pressing elsewhere ends the edit.
  struct Case {
    engine::InputField::ContentType type;
    const char* typed;
    const char* expected;
  } cases[] = {
      {engine::InputField::ContentType::IntegerNumber, "-1a2-3.4", "-1234"},
      {engine::InputField::ContentType::DecimalNumber, "-1.5.2e3", "-1.523"},
  };
  for (const Case& c : cases) {
    ended.clear();
    field->SetTextWithoutNotify("");
    field->SetContentType(c.type);
    Tap({200, 630});
    finger->TypeText(c.typed);
    Frames();
    Tap({500, 100});
    EXPECT_EQ(ended, std::vector<std::string>{c.expected}) << c.typed;
  }
  // Backspace on an empty field and enter without focus do nothing.
  field->SetTextWithoutNotify("");
  Tap({200, 630});
  finger->PressBackspace();
  Frames();
  EXPECT_EQ(field->Text(), "");
  Tap({500, 100});

  // A field that replaces on focus takes a new value in place of the old one: typed, refused
  // (the old value stays until something fits), or erased at once.
  field->SetContentType(engine::InputField::ContentType::DecimalNumber);
  field->SetReplaceOnFocus(true);
  struct Replace {
    const char* typed;
    bool backspace;
    const char* expected;
    const char* thenOne;  // after a "1" typed next
  } replaces[] = {{"7.5", false, "7.5", "7.51"},
                  {"x", false, "12", "1"},
                  {"x3", false, "3", "31"},
                  {"", true, "", "1"}};
  for (const Replace& r : replaces) {
    field->SetTextWithoutNotify("12");
    Tap({200, 630});
    if (r.backspace) finger->PressBackspace();
    finger->TypeText(r.typed);
    Frames();
    EXPECT_EQ(field->Text(), r.expected) << r.typed;
    // Once replaced, typing in the same edit appends as before.
    finger->TypeText("1");
    Frames();
    EXPECT_EQ(field->Text(), r.thenOne) << r.typed;
    Tap({500, 100});
  }
}

TEST_F(WidgetTest, ScrollViewScrollsWithinItsContentAndMasksWhatIsOutside) {
  // A 200 x 300 viewport at (100, 300); content 200 x 700 from its top-left corner.
  engine::Image* viewport = Panel("Viewport", canvas, {100, 300}, {200, 300});
  viewport->Owner().AddComponent<engine::ViewportMask>();
  auto* scroll = viewport->Owner().AddComponent<engine::ScrollView>();
  auto* content = engine::RectTransform::Create(world, "Content", viewport->Rect());
  content->SetAnchors({0, 1}, {0, 1});
  content->SetPivot({0, 1});
  content->SetSizeDelta({200, 700});
  content->SetAnchoredPosition({0, 0});
  scroll->SetViewport(viewport->Rect());
  scroll->SetContent(content);
  std::vector<std::string> clicks;
  // A button just below the viewport's bottom edge, inside the content.
  engine::Image* below = Panel("Below", content, {0, 0}, {200, 50});
  below->Rect()->SetAnchors({0, 1}, {0, 1});
  below->Rect()->SetAnchoredPosition({0, -350});
  below->Owner().AddComponent<engine::Button>()->onClick.Add([&] { clicks.push_back("below"); });

  Tap({200, 275});  // drawn there, but cut off by the viewport
  EXPECT_TRUE(clicks.empty());
  UiRect clip;
  ASSERT_TRUE(engine::ViewportMask::ClipFor(below->Owner(), clip));
  EXPECT_EQ(clip, (UiRect{100, 300, 200, 300}));

  Drag({200, 350}, {200, 500}, 3);  // pull the content up by 150
  EXPECT_EQ(scroll->ScrollOffset(), Vec2(0, 150));
  Tap({200, 425});
  EXPECT_EQ(clicks, std::vector<std::string>{"below"});  // scrolled into view
  Drag({200, 350}, {200, 950}, 3);
  EXPECT_EQ(scroll->ScrollOffset(), Vec2(0, 400));  // clamped at the content's end
  Drag({200, 500}, {150, 0}, 3);
  EXPECT_EQ(scroll->ScrollOffset(), Vec2(0, 0));  // and at its start; x does not scroll

  content->SetSizeDelta({200, 100});
  Drag({200, 350}, {200, 500}, 3);
  EXPECT_EQ(scroll->ScrollOffset(), Vec2(0, 0));  // nothing overhangs: nothing to scroll
}

TEST_F(WidgetTest, LayoutGroupsPlaceTheirChildren) {
  // A 300 x 400 column at (100, 100): padding 10 left, 20 top, spacing 5.
  auto* column = Element("Column", canvas, {100, 100}, {300, 400});
  auto* v = column->Owner().AddComponent<engine::VerticalLayoutGroup>();
  v->SetPadding({10, 10, 20, 10});
  v->SetSpacing(5);
  auto* a = Element("A", column, {0, 0}, {100, 50});
  auto* spacer = Element("Spacer", column, {0, 0}, {1, 1});
  spacer->Owner().AddComponent<engine::LayoutElement>()->SetPreferredSize({-1, 30});
  auto* ignored = Element("Ignored", column, {7, 7}, {10, 10});
  ignored->Owner().AddComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
  auto* inactive = Element("Inactive", column, {0, 0}, {10, 10});
  inactive->Owner().SetActive(false);
  auto* b = Element("B", column, {0, 0}, {200, 40});
  // A row inside the column sizes itself to its children.
  auto* row = Element("Row", column, {0, 0}, {0, 0});
  auto* h = row->Owner().AddComponent<engine::HorizontalLayoutGroup>();
  h->SetSpacing(4);
  h->SetFitToContent(true, true);
  h->SetChildAlignment(engine::ChildAlignment::MiddleLeft);
  auto* r1 = Element("R1", row, {0, 0}, {60, 20});
  auto* r2 = Element("R2", row, {0, 0}, {40, 30});
  Frames();

  // Top of the column is y = 500; children go down from 480.
  EXPECT_EQ(Corner(a), Vec2(110, 430));
  EXPECT_EQ(spacer->WorldRect(), (UiRect{110, 395, 1, 30}));
  EXPECT_EQ(Corner(ignored), Vec2(107, 107));
  EXPECT_EQ(Corner(b), Vec2(110, 350));
  EXPECT_EQ(row->Size(), Vec2(104, 30));
  EXPECT_EQ(Corner(row), Vec2(110, 315));
  EXPECT_EQ(Corner(r1), Vec2(110, 320));  // centred on the row's height
  EXPECT_EQ(Corner(r2), Vec2(174, 315));
  EXPECT_EQ(v->PreferredSize(), Vec2(220, 20 + 50 + 5 + 30 + 5 + 40 + 5 + 30 + 10));

  // Alignment moves the block in the free space; cross control stretches children across.
  struct Case {
    engine::ChildAlignment alignment;
    Vec2 aCorner;
  } cases[] = {
      // Inner area 280 x 370, content 200 x 165; A (100 wide) also aligns inside the block.
      {engine::ChildAlignment::UpperCenter, {200, 430}},
      {engine::ChildAlignment::LowerRight, {290, 430 - 205}},
      {engine::ChildAlignment::MiddleCenter, {200, 430 - 102.5f}},
  };
  for (const Case& c : cases) {
    v->SetChildAlignment(c.alignment);
    Frames();
    EXPECT_EQ(Corner(a), c.aCorner) << static_cast<int>(c.alignment);
  }
  v->SetChildAlignment(engine::ChildAlignment::UpperLeft);
  v->SetControlCrossSize(true);
  Frames();
  EXPECT_EQ(a->Size(), Vec2(280, 50));
}

TEST_F(WidgetTest, GridFillsRowsOfCells) {
  auto* grid = Element("Grid", canvas, {0, 0}, {250, 300});
  auto* g = grid->Owner().AddComponent<engine::GridLayoutGroup>();
  g->SetCellSize({50, 40});
  g->SetSpacing({10, 5});
  std::vector<engine::RectTransform*> cells;
  for (int i = 0; i < 5; ++i)
    cells.push_back(Element("Cell" + std::to_string(i), grid, {0, 0}, {1, 1}));
  Frames();
  // 250 px fits four 50 px cells with 10 px between them.
  EXPECT_EQ(Corner(cells[3]), Vec2(180, 260));
  EXPECT_EQ(Corner(cells[4]), Vec2(0, 215));
  EXPECT_EQ(cells[4]->Size(), Vec2(50, 40));
  g->SetColumnCount(2);
  Frames();
  EXPECT_EQ(Corner(cells[3]), Vec2(60, 215));
  EXPECT_EQ(Corner(cells[4]), Vec2(0, 170));
}

TEST_F(WidgetTest, LayoutRunsOnlyWhenSomethingChanged) {
  auto* column = Element("Column", canvas, {0, 0}, {300, 400});
  auto* v = column->Owner().AddComponent<engine::VerticalLayoutGroup>();
  auto* row = Element("Row", column, {0, 0}, {0, 0});
  auto* h = row->Owner().AddComponent<engine::HorizontalLayoutGroup>();
  h->SetFitToContent(true, true);
  auto* cell = Element("Cell", row, {0, 0}, {50, 50});
  auto* later = Element("Later", column, {0, 0}, {50, 50});
  later->Owner().SetActive(false);
  Frames();
  const int columnPasses = v->LayoutPasses();
  const int rowPasses = h->LayoutPasses();
  Frames(30);
  EXPECT_EQ(v->LayoutPasses(), columnPasses);
  EXPECT_EQ(h->LayoutPasses(), rowPasses);

  later->Owner().SetActive(true);
  Frames();
  EXPECT_EQ(Corner(later), Vec2(0, 300));
  // A size change deep inside lays out the whole chain once, in the same frame.
  const int before = v->LayoutPasses();
  cell->SetSizeDelta({50, 80});
  Frames();
  EXPECT_EQ(v->LayoutPasses(), before + 1);
  EXPECT_EQ(Corner(later), Vec2(0, 270));
}

}  // namespace
