/*
 * Drives the slider, scroll, rectangle, texture and loading helpers against real engine objects
 * and checks the state they leave behind. The widget tests build a small world, call the helper
 * and read the result. Two tests reach state that outlives a world: the texture store, whose
 * entries are destroyed at the end, and the assets folder, which is put back to its earlier value.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/TextureStore.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "support/TempFolder.h"
#include "util/BehaviourExtension.h"
#include "util/TransformExtension.h"
#include "util/WidgetExtensions.h"

namespace {

using engine::RectTransform;
using engine::Vec2;

// Both anchors sit on the parent's top-left corner, so the size delta is the full size and the
// position counts from that corner with y upwards: 50 below the top is {0, -50}.
RectTransform* Rect(engine::World& world, const char* name, RectTransform* parent, Vec2 size,
                    Vec2 pivot, Vec2 at) {
  RectTransform* r = RectTransform::Create(world, name, parent);
  r->SetAnchors({0, 1}, {0, 1});
  r->SetPivot(pivot);
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(at);
  return r;
}

TEST(WidgetHelpersTest, SliderValueWithoutNotify) {
  engine::World world;
  auto* slider = world.CreateObject("Slider")->AddComponent<engine::Slider>();
  // Only the maximum is set; the row that expects -1 to become 0 relies on the slider's default
  // minimum.
  slider->SetMaxValue(10);
  int calls = 0;
  slider->onValueChanged.Add([&](float) { ++calls; });
  struct Case {
    float value;
    bool whole;
    float expected;
  } cases[] = {{4.5f, false, 4.5f}, {12, false, 10}, {-1, false, 0}, {3.6f, true, 4}};
  for (const Case& c : cases) {
    slider->SetWholeNumbers(c.whole);
    SliderExtension::SetValueWithoutNotify(*slider, c.value);
    EXPECT_FLOAT_EQ(slider->Value(), c.expected) << c.value;
  }
  EXPECT_EQ(calls, 0);
  // The slider holds 4 after the loop, so 1 is a real change and must reach the listener.
  slider->SetValue(1);
  EXPECT_EQ(calls, 1);  // the listeners are still there
}

TEST(WidgetHelpersTest, ScrollItemVisible) {
  // A 100 x 100 view over 400 x 400 content; a 50 x 40 item hangs from its top-left corner.
  struct Case {
    const char* what;
    bool vertical;
    // Scrolling down raises y, scrolling right lowers x. At y = 0 the view shows depths 0 to 100;
    // an item at depth 300 ends at 340, so y must become 340 - 100 = 240.
    Vec2 scrolled;  // the content's anchored position before
    Vec2 item;      // the item's top-left inside the content
    float left, top, right, bottom;
    Vec2 expected;
  } cases[] = {
      {"above the view: its top meets the top edge", true, {0, 200}, {0, -50}, 0, 0, 0, 0, {0, 50}},
      {"above, with a top margin", true, {0, 200}, {0, -50}, 0, 10, 0, 0, {0, 40}},
      {"below: its bottom meets the bottom edge", true, {0, 0}, {0, -300}, 0, 0, 0, 0, {0, 240}},
      {"below, with a bottom margin", true, {0, 0}, {0, -300}, 0, 0, 0, 5, {0, 245}},
      {"already shown: nothing moves", true, {0, 0}, {0, -20}, 0, 0, 0, 0, {0, 0}},
      {"right of a horizontal view", false, {0, 0}, {250, 0}, 0, 0, 0, 0, {-200, 0}},
      {"left of a horizontal view, with a margin",
       false,
       {-300, 0},
       {100, 0},
       8,
       0,
       0,
       0,
       {-92, 0}},
  };
  for (const Case& c : cases) {
    engine::World world;
    RectTransform* view = Rect(world, "View", nullptr, {100, 100}, {0, 1}, {0, 0});
    RectTransform* content = Rect(world, "Content", view, {400, 400}, {0, 1}, c.scrolled);
    RectTransform* item = Rect(world, "Item", content, {50, 40}, {0, 1}, c.item);
    auto* scroll = view->Owner().AddComponent<engine::ScrollView>();
    scroll->SetViewport(view);
    scroll->SetContent(content);
    scroll->SetVertical(c.vertical);
    scroll->SetHorizontal(!c.vertical);
    ScrollRectExtension::ScrollItemVisible(*scroll, item, c.left, c.top, c.right, c.bottom);
    EXPECT_NEAR(content->AnchoredPosition().x, c.expected.x, 1e-3f) << c.what;
    EXPECT_NEAR(content->AnchoredPosition().y, c.expected.y, 1e-3f) << c.what;
    // The rectangle form reads x, y, width, height as left, top, right, bottom.
    content->SetAnchoredPosition(c.scrolled);
    // The content was put back first; otherwise the item would already be in view and this call
    // would have nothing to move.
    ScrollRectExtension::ScrollItemVisible(*scroll, item,
                                           engine::UiRect{c.left, c.top, c.right, c.bottom});
    EXPECT_NEAR(content->AnchoredPosition().y, c.expected.y, 1e-3f) << c.what;
    ScrollRectExtension::ScrollItemVisible(*scroll, nullptr);
    EXPECT_NEAR(content->AnchoredPosition().y, c.expected.y, 1e-3f) << c.what;
  }
}

TEST(WidgetHelpersTest, FullRectReachesOverShownChildren) {
  engine::World world;
  // A 100 x 50 box centred on its pivot; children hang from its pivot by their local position.
  RectTransform* box = Rect(world, "Box", nullptr, {100, 50}, {0.5f, 0.5f}, {0, 0});
  auto child = [&](const char* name, Vec2 at) {
    RectTransform* r = Rect(world, name, box, {20, 20}, {0.5f, 0.5f}, {0, 0});
    // Set after the anchored position, as a local position counts from the box's pivot and not
    // from its top-left corner.
    r->GetTransform().SetLocalPosition({at.x, at.y, 0});
    return r;
  };
  child("Right", {100, 0});
  RectTransform* ignored = child("Ignored", {-200, 0});
  // Its left edge lies 200 + 10 = 210 from the pivot; with the check on it drops out and the box's
  // own half width of 50 remains.
  ignored->Owner().AddComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
  // If hidden children counted, yMax would be 300 + 10 = 310.
  child("Hidden", {0, 300})->Owner().SetActive(false);
  // The top edge is 40 + 30 + 10 = 80 above the box's pivot, but 30 + 10 = 40 above the pivot of
  // Up, which is what the last row expects.
  Rect(world, "Deep", child("Up", {0, 40}), {20, 20}, {0.5f, 0.5f}, {0, 0})
      ->GetTransform()
      .SetLocalPosition({0, 30, 0});

  struct Case {
    bool children;
    bool checkIgnoreLayout;
    // Distances outwards from the pivot, so xMin and yMin are positive too.
    float xMin, xMax, yMin, yMax;
  } cases[] = {
      {false, false, 210, 110, 25, 80},  // the ignoring child counts without the check
      {false, true, 50, 110, 25, 80},
      // Without the box; each child from its own pivot, its descendants by their offsets.
      {true, true, 10, 10, 10, 40},
  };
  for (const Case& c : cases) {
    const TransformExtension::RectExtents r =
        c.children ? TransformExtension::GetChildFullRect(*box, c.checkIgnoreLayout)
                   : TransformExtension::GetFullRect(*box, c.checkIgnoreLayout);
    EXPECT_FLOAT_EQ(r.xMin, c.xMin) << c.children << c.checkIgnoreLayout;
    EXPECT_FLOAT_EQ(r.xMax, c.xMax) << c.children << c.checkIgnoreLayout;
    EXPECT_FLOAT_EQ(r.yMin, c.yMin) << c.children << c.checkIgnoreLayout;
    EXPECT_FLOAT_EQ(r.yMax, c.yMax) << c.children << c.checkIgnoreLayout;
  }
}

TEST(WidgetHelpersTest, TextureCopyIsOpaqueAndIndependent) {
  const int source =
      engine::TextureStore::Create("Dots", 2, 1, {10, 20, 30, 0, 40, 50, 60, 128}, false);
  const int copy = TextureExtension::Copy(source);
  ASSERT_NE(copy, 0);
  EXPECT_NE(copy, source);
  const engine::TextureData* c = engine::TextureStore::Find(copy);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->width, 2);
  EXPECT_EQ(c->height, 1);
  EXPECT_EQ(c->rgba, (std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 255}));
  EXPECT_EQ(engine::TextureStore::Find(source)->rgba[3], 0);
  // Zero and a handle the store does not know both give 0, the value that means no texture.
  EXPECT_EQ(TextureExtension::Copy(0), 0);
  EXPECT_EQ(TextureExtension::Copy(987654), 0);
  engine::TextureStore::Destroy(copy);
  engine::TextureStore::Destroy(source);
}

TEST(WidgetHelpersTest, LoadAsyncHandsOverTheTextOnALaterFrame) {
  engine::log::SetConsoleEnabled(false);
  TempFolder dir;
  dir.Write("Greeting.txt", "hello");
  // The folder setting is static and shared by later tests, so it is saved here and restored at
  // the end.
  const std::filesystem::path previous = engine::Resources::AssetsDir();
  engine::Resources::SetAssetsDir(dir.Path());

  struct Case {
    const char* path;
    std::optional<std::string> expected;
  } cases[] = {{"Greeting", "hello"}, {"Missing", std::nullopt}};
  for (const Case& c : cases) {
    engine::World world;
    auto* owner = world.CreateObject("Owner")->AddComponent<engine::LayoutElement>();
    int calls = 0;
    std::optional<std::string> got;
    // The text is copied inside the callback, so the check does not depend on how long the pointer
    // stays valid. A null pointer leaves got empty.
    world.StartRoutine(*owner, BehaviourExtension::LoadAsync(c.path, [&](const std::string* t) {
      ++calls;
      if (t) got = *t;
    }));
    EXPECT_EQ(calls, 0) << c.path;
    world.RunFrames(3);
    EXPECT_EQ(calls, 1) << c.path;
    EXPECT_EQ(got, c.expected) << c.path;
  }
  engine::Resources::SetAssetsDir(previous);
}

}  // namespace
