// Arranging level labels on the screen: overlapping ones stack upwards from the one lowest on
// the screen, and none leaves the screen.
#include <gtest/gtest.h>

#include <vector>

#include "ui/UIFollowUpLabelLayout.h"

namespace {
using Item = UIFollowUpLabelLayout::Item;
using engine::UiRect;
using engine::Vec2;

const UiRect kScreen{0, 0, 540, 960};
// A label's texts: 80 x 60 pixels centred on its anchor.
const UiRect kBox{-40, -30, 80, 60};

Item At(Vec2 anchor) {
  Item item;
  item.anchor = anchor;
  item.box = kBox;
  return item;
}

UiRect Placed(const Item& item) {
  return {item.box.XMin() + item.anchor.x + item.offset.x,
          item.box.YMin() + item.anchor.y + item.offset.y, item.box.width, item.box.height};
}

bool Overlap(const UiRect& a, const UiRect& b) {
  return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
}

TEST(FollowUpLabelLayoutTest, ArrangesLabelsApartAndOnScreen) {
  struct Case {
    const char* name;
    std::vector<Vec2> anchors;
    std::vector<Vec2> offsets;  // by anchor height, lowest first
  } cases[] = {
      {"apart stay put", {{100, 500}, {300, 500}}, {{0, 0}, {0, 0}}},
      // Two racers in a fight: the upper label moves up past the lower one, plus the spacing.
      {"fighting pair", {{270, 420}, {290, 400}}, {{0, 0}, {0, 44}}},
      // Enemies on one bridge, three deep: each stacks on the one below it.
      {"three on a bridge", {{270, 600}, {275, 610}, {265, 620}}, {{0, 0}, {0, 54}, {0, 108}}},
      // Near the right edge and the top: pulled back inside by the spacing.
      {"corner", {{530, 950}}, {{-34, -24}}},
      {"left edge", {{10, 300}}, {{34, 0}}},
      // Far down the course, at the top: the stack cannot grow upwards, so it grows downwards.
      {"under the top edge", {{270, 940}, {280, 945}}, {{0, -14}, {0, -83}}},
  };
  for (const Case& c : cases) {
    std::vector<Item> items;
    for (Vec2 a : c.anchors) items.push_back(At(a));
    std::vector<size_t> order;
    UIFollowUpLabelLayout::Arrange(items, kScreen, 4, order);
    ASSERT_EQ(items.size(), c.offsets.size()) << c.name;
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_NEAR(items[i].offset.x, c.offsets[i].x, 1e-3f) << c.name << " #" << i;
      EXPECT_NEAR(items[i].offset.y, c.offsets[i].y, 1e-3f) << c.name << " #" << i;
      const UiRect r = Placed(items[i]);
      EXPECT_GE(r.XMin(), kScreen.XMin()) << c.name;
      EXPECT_LE(r.XMax(), kScreen.XMax()) << c.name;
      EXPECT_LE(r.YMax(), kScreen.YMax()) << c.name;
      for (size_t j = 0; j < i; ++j)
        EXPECT_FALSE(Overlap(r, Placed(items[j]))) << c.name << " #" << i << " and #" << j;
    }
  }
}

}  // namespace
