/*
 * Checks two components that show a number as a row of digit sprites, one made of sprite renderers
 * and one of UI images, and the function that formats whole numbers as text. The fixture builds a
 * row in a fresh world, and its helpers read back the sprite names and x positions from left to
 * right. The tests then change the number, layout or style and compare the row with what it should
 * show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "motion/ImageNo.h"
#include "motion/NumberFormat.h"
#include "motion/SpriteRendererNo.h"

namespace {

// Sprites for digits 0..`count`-1, each 10 + d pixels wide so a digit's size tells which it is.
SpriteListPtr Digits(int count = 10) {
  // The sprite's name is its digit, which lets Shown read the number back. With a count of 5 the
  // list ends at 4, so digits 5 to 9 have no sprite.
  auto list = std::make_shared<SpriteList>();
  for (int d = 0; d < count; ++d)
    list->m_Sprites.push_back(engine::MakeSprite(std::to_string(d), {10.0f + d, 20.0f}));
  return list;
}

class SpriteNoTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::log::SetConsoleEnabled(false); }
  SpriteRendererNo* MakeRow(SpriteListPtr sprites = Digits()) {
    auto* row = world.CreateObject("Score")->AddComponent<SpriteRendererNo>();
    row->m_spriteList = std::move(sprites);
    return row;
  }
  static std::vector<std::string> Shown(const SpriteRendererNo& row) {
    std::vector<std::string> out;
    for (const auto& c : row.Components())
      out.push_back(c->GetSprite() ? c->GetSprite()->name : "-");
    return out;
  }
  // Positions are local to the row, so the row's own place in the world does not matter.
  static std::vector<float> Xs(const SpriteRendererNo& row) {
    std::vector<float> out;
    for (const auto& c : row.Components()) out.push_back(c->GetTransform().LocalPosition().x);
    return out;
  }
  engine::World world;
};

TEST_F(SpriteNoTest, ShrinkingDropsTheLeftmostChildAndRecentres) {
  SpriteRendererNo* row = MakeRow();
  row->SetNo(123);
  ASSERT_EQ(row->Length(), 3);
  // Taken before the row shrinks, while this child is still listed. It is used again before
  // RunFrame, after which the dropped child is no longer under the row.
  engine::Transform* first = &row->Components()[0]->GetTransform();
  EXPECT_EQ(Xs(*row), (std::vector<float>{-1, 0, 1}));

  row->SetNo(45);
  EXPECT_EQ(Shown(*row), (std::vector<std::string>{"4", "5"}));
  EXPECT_EQ(Xs(*row), (std::vector<float>{-0.5f, 0.5f}));
  EXPECT_FALSE(first->Object().ActiveSelf());  // gone from sight at once
  EXPECT_EQ(row->Components()[0]->Owner().Name(), "1");
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(row->GetTransform().ChildCount(), 2);
}

TEST_F(SpriteNoTest, LayoutsPlaceTheRow) {
  // With a span of 2, three digits cover 4 units: Center starts at -2, Left starts at 0 and Right
  // ends at 0. The value 7 matches none of these layouts and puts all digits at 0.
  struct Case {
    SpriteRendererNo::LayoutType layout;
    float span;
    std::vector<float> xs;
  } cases[] = {
      {SpriteRendererNo::LayoutType::Center, 2, {-2, 0, 2}},
      {SpriteRendererNo::LayoutType::Left, 2, {0, 2, 4}},
      {SpriteRendererNo::LayoutType::Right, 2, {-4, -2, 0}},
      {static_cast<SpriteRendererNo::LayoutType>(7), 2, {0, 0, 0}},
  };
  SpriteRendererNo* row = MakeRow();
  row->SetNo(123);
  for (const Case& c : cases) {
    row->ChangeSpan(c.span);
    row->ChangeLayout(c.layout);
    EXPECT_EQ(Xs(*row), c.xs) << static_cast<int>(c.layout);
  }
  row->ChangeLayout(SpriteRendererNo::LayoutType::Center);
  // The span is still 2 from the loop, so four digits cover 6 units and start at -3.
  row->SetNo(1234);  // an even count centres between the middle two
  EXPECT_EQ(Xs(*row), (std::vector<float>{-3, -1, 1, 3}));
}

TEST_F(SpriteNoTest, NegativeNumbersAreRefusedAndRepeatsChangeNothing) {
  engine::LogCapture capture;
  SpriteRendererNo* row = MakeRow();
  row->SetNo(7);
  // Kept to show that the repeated 7 leaves this same renderer in place instead of building an
  // equal one.
  engine::SpriteRenderer* seven = row->Components()[0].Get();
  row->SetNo(-1);
  // The message says that -1 has to be 0 or greater.
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "-1は0以上にする必要があります"));
  EXPECT_EQ(row->Text(), "7");

  seven->SetSprite(nullptr);  // a repeat must not even refresh the sprites
  row->SetNo(7);
  EXPECT_EQ(row->Components()[0].Get(), seven);
  EXPECT_EQ(seven->GetSprite(), nullptr);
}

TEST_F(SpriteNoTest, MissingSpritesShowNothingAndStyleReachesEveryDigit) {
  SpriteRendererNo* row = MakeRow(Digits(5));  // no sprites for 5..9
  // The digits 5, 6 and 7 keep their places in the row with a null sprite, so the length stays 4.
  row->SetNo(4567);
  EXPECT_EQ(Shown(*row), (std::vector<std::string>{"4", "-", "-", "-"}));

  row->ChangeColor({1, 0, 0, 1});
  row->ChangeSortingOrder(3);
  row->ChangeSortingLayerName("UI");
  for (const auto& c : row->Components()) {
    EXPECT_EQ(c->Color(), (engine::ColorF{1, 0, 0, 1}));
    EXPECT_EQ(c->SortingOrder(), 3);
    EXPECT_EQ(c->SortingLayerName(), "UI");
  }
  // D3 pads 4 to 004. The row drops its leftmost child, and the remaining ones, empty until now,
  // get sprites again.
  row->SetNo(4, "D3");
  EXPECT_EQ(Shown(*row), (std::vector<std::string>{"0", "0", "4"}));
}

TEST_F(SpriteNoTest, ImageDigitsTakeTheirSpriteSizeAndRaycastFlag) {
  auto* row = world.CreateObject("Coins")->AddComponent<ImageNo>();
  row->m_spriteList = Digits();
  row->SetNo(19);
  ASSERT_EQ(row->Length(), 2);
  // Widths follow from 10 + d: the digit 1 is 11 wide and the digit 9 is 19.
  EXPECT_EQ(row->Components()[0]->Rect()->Size(), engine::Vec2(11, 20));
  EXPECT_EQ(row->Components()[1]->Rect()->Size(), engine::Vec2(19, 20));
  EXPECT_FALSE(row->Components()[0]->RaycastTarget());
  row->ChangeRaycastTarget(true);
  EXPECT_TRUE(row->Components()[1]->RaycastTarget());
}

TEST(NumberFormat, WritesTheSupportedFormats) {
  // A width is a minimum, so D2 leaves 1234 whole, and the minus sign does not count towards it:
  // -3 becomes -03. The N2 format adds nothing and gives the plain number.
  struct Case {
    int value;
    const char* format;
    const char* expected;
  } cases[] = {
      {7, "", "7"},       {7, "D3", "007"}, {1234, "D2", "1234"}, {5, "d", "5"},
      {42, "000", "042"}, {42, "#0", "42"}, {-3, "D2", "-03"},    {9, "N2", "9"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatWholeNumber(c.value, c.format), c.expected) << c.format;
}

}  // namespace
