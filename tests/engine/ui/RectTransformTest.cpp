/*
 * Checks how anchors, pivot, size delta and anchored position become a rect on a 540x960 screen
 * whose y grows upwards from the bottom-left corner. The tests build elements under a canvas in
 * the fixture's world, change a parent, the transform or the screen size, and compare the rect
 * read back with one worked out by hand. Width and height are the anchors' span of the parent plus
 * the size delta; the pivot then sits at the anchored position, measured from the anchors. Some
 * changes must show at the next read, while a canvas resize is checked after one frame.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"

namespace {

using engine::UiRect;
using engine::Vec2;

class RectTransformTest : public uitest::UiScene {};

struct LayoutCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  UiRect expected;  // on the 540x960 screen
};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectOnTheScreen) {
  // "Centred default": the anchor point is (270, 480), and half of 100 comes off each axis, giving
  // (220, 430). "Stretched with inset": the span 540 less 40 is 500 wide, centred on 270, so x is
  // 20. "Top band": the top edge is 960 - 5 = 955, so y is 855.
  const LayoutCase cases[] = {
      {"centred default",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 100},
       {220, 430, 100, 100}},
      {"stretched full screen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 540, 960}},
      {"stretched with inset",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-40, -60},
       {20, 30, 500, 900}},
      {"bottom-left, pivot at corner",
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 20},
       {50, 30},
       {10, 20, 50, 30}},
      {"top-right, pivot at corner",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -20},
       {50, 30},
       {480, 910, 50, 30}},
      {"top band, pivot at top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 100}, {0, 855, 540, 100}},
      {"left half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0, 270, 960}},
  };
  engine::Canvas* canvas = MakeCanvas("Canvas");
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Rects of earlier cases stay under the canvas, but each expected value depends only on the
    // canvas and the rect's own settings.
    auto* rect = engine::RectTransform::Create(world, c.name, canvas->Rect());
    rect->SetAnchors(c.anchorMin, c.anchorMax);
    rect->SetPivot(c.pivot);
    rect->SetSizeDelta(c.sizeDelta);
    rect->SetAnchoredPosition(c.anchoredPosition);
    const UiRect r = rect->WorldRect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
    EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
    // Reading back must return exactly the value set, with no tolerance, whatever the anchors and
    // pivot.
    EXPECT_EQ(rect->AnchoredPosition(), c.anchoredPosition);
  }
}

TEST_F(RectTransformTest, ChildrenLayOutAgainstTheirParentRect) {
  engine::Canvas* canvas = MakeCanvas("Canvas");
  engine::RectTransform* panel = MakeElement("Panel", canvas->Rect(), {100, 200}, {200, 100});
  auto* child = engine::RectTransform::Create(world, "Child", panel);
  // The panel spans x 100 to 300, so its right half starts at 200 and is 100 wide.
  child->SetAnchors({0.5f, 0}, {1, 1});  // right half of the panel
  child->SetSizeDelta({0, 0});
  EXPECT_EQ(child->WorldRect(), (UiRect{200, 200, 100, 100}));

  // Growing the parent carries the stretched child with it.
  panel->SetSizeDelta({400, 100});
  EXPECT_EQ(child->WorldRect(), (UiRect{300, 200, 200, 100}));

  // Anchors slid together move the parent at its size; spread apart from its pivot's corner they
  // stretch it where it stands, and the child with it.
  panel->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  EXPECT_EQ(child->WorldRect().Size(), Vec2(200, 100));
  panel->SetAnchors({0.5f, 0.5f}, {1.0f, 0.5f});
  // The anchors now span half the screen, 270, which adds to the size delta of 400: the panel is
  // 670 wide and the child takes half, 335.
  EXPECT_EQ(child->WorldRect().Size(), Vec2(335, 100));
}

TEST_F(RectTransformTest, MovingTheTransformIsReadBackAsAnchoredPosition) {
  engine::Canvas* canvas = MakeCanvas("Canvas");
  engine::RectTransform* rect = MakeElement("Label", canvas->Rect(), {0, 0}, {10, 10});
  // With the canvas origin at (0, 0), world x and y equal the anchored position; the z of 7 has no
  // part in it.
  rect->GetTransform().SetPosition({123, 456, 7});
  EXPECT_EQ(rect->AnchoredPosition(), Vec2(123, 456));
  EXPECT_EQ(rect->WorldRect(), (UiRect{123, 456, 10, 10}));
}

TEST_F(RectTransformTest, ScreenResizeReLaysCanvasesOnTheNextFrame) {
  engine::Canvas* canvas = MakeCanvas("Canvas");
  auto* topRight = engine::RectTransform::Create(world, "Corner", canvas->Rect());
  topRight->SetAnchors({1, 1}, {1, 1});
  topRight->SetPivot({1, 1});
  topRight->SetSizeDelta({50, 50});

  engine::Screen::SetSize(1080, 1920);
  // The canvas rect is read only after this frame. The corner then follows the new size: 1080 - 50
  // = 1030 and 1920 - 50 = 1870.
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(canvas->Rect()->WorldRect(), (UiRect{0, 0, 1080, 1920}));
  EXPECT_EQ(topRight->WorldRect(), (UiRect{1030, 1870, 50, 50}));
}

// Rects, root canvases and the canvas that draws a graphic are kept between asks; each of these
// changes must show at once, without a frame in between.
TEST_F(RectTransformTest, KeptRectsAndCanvasesFollowNewParentsAndTheScreen) {
  engine::Canvas* canvas = MakeCanvas("Canvas");
  engine::RectTransform* narrow = MakeElement("Narrow", canvas->Rect(), {0, 0}, {200, 100});
  engine::RectTransform* wide = MakeElement("Wide", canvas->Rect(), {0, 200}, {400, 100});
  auto* child = engine::RectTransform::Create(world, "Child", narrow);
  child->StretchToParent();
  auto* image = child->Owner().AddComponent<engine::Image>();
  EXPECT_EQ(child->WorldRect(), (UiRect{0, 0, 200, 100}));
  EXPECT_EQ(image->RootCanvas(), canvas);

  child->GetTransform().SetParent(&wide->GetTransform(), false);
  // Layout is applied explicitly before the read, so this step does not show that reparenting
  // alone is enough.
  child->ApplyLayout();
  EXPECT_EQ(child->WorldRect(), (UiRect{0, 200, 400, 100}));

  // A rect transform with no parent measures the screen.
  auto* loose = engine::RectTransform::Create(world, "Loose");
  loose->StretchToParent();
  EXPECT_EQ(loose->Rect().Size(), Vec2(540, 960));
  engine::Screen::SetSize(1080, 1920);
  // No frame runs here, so a size kept from the 540x960 read above would fail.
  EXPECT_EQ(loose->Rect().Size(), Vec2(1080, 1920));

  // A canvas moved under another draws as part of it.
  engine::Canvas* outer = MakeCanvas("Outer");
  EXPECT_TRUE(canvas->IsRootCanvas());
  canvas->GetTransform().SetParent(&outer->GetTransform(), false);
  EXPECT_FALSE(canvas->IsRootCanvas());
  // The image itself was not touched: the change happened further up its parent chain, so the root
  // canvas it returned earlier must be dropped.
  EXPECT_EQ(image->RootCanvas(), outer);
  canvas->GetTransform().SetParent(nullptr, false);
  EXPECT_TRUE(canvas->IsRootCanvas());
  EXPECT_EQ(image->RootCanvas(), canvas);
}

TEST_F(RectTransformTest, ContainsScreenPointFollowsRotationAndScale) {
  engine::Canvas* canvas = MakeCanvas("Canvas");
  auto* rect = engine::RectTransform::Create(world, "Bar", canvas->Rect());
  rect->SetSizeDelta({200, 20});  // centred at (270, 480)
  EXPECT_TRUE(rect->ContainsScreenPoint({360, 480}));
  // The bar covered x 170 to 370 and y 470 to 490; turned about its centre it covers x 260 to 280
  // and y 380 to 580.
  rect->GetTransform().SetLocalEulerAngles({0, 0, 90});  // now tall and thin
  EXPECT_FALSE(rect->ContainsScreenPoint({360, 480}));
  EXPECT_TRUE(rect->ContainsScreenPoint({270, 570}));
  rect->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  EXPECT_FALSE(rect->ContainsScreenPoint({270, 570}));
  // At half scale the bar ends at y 480 + 50 = 530, so this point lies on the edge, which counts
  // as inside.
  EXPECT_TRUE(rect->ContainsScreenPoint({270, 530}));
}

TEST_F(RectTransformTest, SetNativeSizeTakesTheSpritePixels) {
  engine::Canvas* canvas = MakeCanvas("Canvas");
  engine::Image* digit = MakeImage("Digit", canvas->Rect(), {0, 0}, {1, 1});
  digit->Rect()->SetAnchors({0, 0}, {1, 1});
  digit->SetNativeSize();  // no sprite: nothing happens
  // Stretched anchors add the full 540x960 to the size delta of 1x1.
  EXPECT_EQ(digit->Rect()->Size(), Vec2(541, 961));
  digit->SetSprite(engine::MakeSprite("7", {32, 48}));
  digit->SetNativeSize();
  // The anchors were stretched before the call, so merely storing 32x48 as the size delta would
  // give 572x1008.
  EXPECT_EQ(digit->Rect()->Size(), Vec2(32, 48));
}

}  // namespace
