// The debug widgets on their own, made by the menu from the shipped templates: what their labels
// read, when they call their setters, and what typed text does.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "content/Content.h"
#include "content/DebugContent.h"
#include "content/Runtime.h"
#include "debug/DebugMenu.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

class DebugWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::SetConsoleEnabled(false);
    content::RegisterAll(world);
    content::InstallServices(world);
    engine::BuildScope scope(world);
    menu = content::BuildDebugMenu(world, nullptr)->GetComponent<Debugs::DebugMenu>();
  }
  // Typed into the slider's field and confirmed.
  template <typename Slider>
  void Type(Slider* slider, const char* text) {
    slider->InputField()->SetTextWithoutNotify(text);
    slider->InputField()->onEndEdit.Raise(std::string(text));
  }

  engine::World world;
  Debugs::DebugMenu* menu = nullptr;
};

TEST_F(DebugWidgetTest, FloatSliderShowsAndSetsDecimals) {
  float value = 0.5f;
  std::vector<float> set;
  DebugFloatSlider* slider = menu->AddFloatSlider(
      "Speed", [&] { return value; }, [&](float v) { set.push_back(v); }, 0.0f, 2.0f);
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->m_Text->Text(), "Speed: 0.5");
  EXPECT_EQ(set, std::vector<float>{0.5f});

  struct Case {
    const char* typed;
    float expected;
  } cases[] = {{"1.25", 1.25f}, {"7", 2.0f}, {"-1", 0.0f}, {"abc", 0.0f}, {"1.5x", 0.0f}};
  for (const Case& c : cases) {
    Type(slider, c.typed);
    EXPECT_EQ(slider->Slider()->Value(), c.expected) << c.typed;
  }
  EXPECT_EQ(slider->m_Text->Text(), "Speed: 0");

  // The getter wins on an update; without a change only a forced update reports.
  set.clear();
  value = 1.75f;
  slider->UpdateValue(false);
  EXPECT_EQ(set, std::vector<float>{1.75f});
  slider->UpdateValue(false);
  slider->UpdateValue(true);
  EXPECT_EQ(set, (std::vector<float>{1.75f, 1.75f}));
}

TEST_F(DebugWidgetTest, IntSliderTruncatesAndToggleFollowsItsGetter) {
  std::vector<int> ints;
  DebugIntSlider* slider = menu->AddIntSlider(
      "Lives", nullptr, [&](int v) { ints.push_back(v); }, -3, 3);
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->m_Text->Text(), "Lives: 0");  // no getter: the slider's own value, forced
  slider->Slider()->SetValue(-2.0f);
  EXPECT_EQ(slider->m_Text->Text(), "Lives: -2");
  EXPECT_EQ(ints, (std::vector<int>{0, -2}));

  // Far values: the largest float below 2^31 is still an int; only past that does it saturate.
  std::vector<int> wide;
  DebugIntSlider* full = menu->AddIntSlider(
      "Wide", nullptr, [&](int v) { wide.push_back(v); }, std::numeric_limits<int>::min(),
      std::numeric_limits<int>::max());
  ASSERT_NE(full, nullptr);
  wide.clear();
  for (const float v : {2147483520.0f, 2147483648.0f, -2147483648.0f}) full->Slider()->SetValue(v);
  EXPECT_EQ(wide, (std::vector<int>{2147483520, std::numeric_limits<int>::max(),
                                    std::numeric_limits<int>::min()}));

  bool on = true;
  std::vector<bool> set;
  DebugToggle* toggle = menu->AddToggle(
      "Sound", [&] { return on; }, [&](bool v) { set.push_back(v); });
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->Toggle()->IsOn());
  EXPECT_EQ(toggle->m_Image->Color(), toggle->m_OnColor);
  on = false;
  toggle->UpdateValue(false);
  EXPECT_FALSE(toggle->Toggle()->IsOn());
  EXPECT_EQ(toggle->m_Image->Color(), toggle->m_OffColor);
  EXPECT_EQ(set, (std::vector<bool>{true, false}));
}

}  // namespace
