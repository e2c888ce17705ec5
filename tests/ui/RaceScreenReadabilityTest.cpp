// Every line of the race screen sits over the course, whose floor is white: each must have a
// backing dark enough that the text reads at 4.5:1 or better, whatever the floor does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/Content.h"
#include "content/Runtime.h"
#include "content/ScreenContent.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/text/RichTextLabel.h"
#include "engine/ui/Image.h"
#include "ui/UIGame.h"

namespace {
using engine::ColorF;

float Channel(float c) {
  return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Luminance(const ColorF& c) {
  return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b);
}
float Contrast(const ColorF& a, const ColorF& b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
// `over` seen through `top` at its alpha.
ColorF Composite(const ColorF& top, const ColorF& over) {
  const float a = top.a;
  return {top.r * a + over.r * (1 - a), top.g * a + over.g * (1 - a), top.b * a + over.b * (1 - a),
          1};
}

TEST(RaceScreenReadabilityTest, EveryLineOverTheCourseHasABacking) {
  engine::log::SetConsoleEnabled(false);
  engine::World world;
  content::RegisterAll(world);
  content::InstallServices(world);
  content::Screens screens;
  {
    engine::BuildScope scope(world);
    screens = content::BuildScreens(world, world.CreateObject("Camera")->GetTransform());
  }
  std::vector<engine::RichTextLabel*> texts;
  screens.game->Owner().GetComponentsInChildren(texts, true);
  ASSERT_FALSE(texts.empty());
  const ColorF floor{1, 1, 1, 1};
  for (const engine::RichTextLabel* text : texts) {
    // The nearest panel at or above the text, up to the screen itself.
    const engine::Image* backing = nullptr;
    for (const engine::Transform* t = &text->GetTransform(); t && !backing; t = t->Parent()) {
      const auto* image = t->Object().GetComponent<engine::Image>();
      if (image && image->Color().a > 0) backing = image;
      if (&t->Object() == &screens.game->Owner()) break;
    }
    ASSERT_NE(backing, nullptr) << text->Owner().Name() << " \"" << text->Text() << "\"";
    const ColorF behind = Composite(backing->Color(), floor);
    EXPECT_GE(Contrast(text->Color(), behind), 4.5f)
        << text->Owner().Name() << " \"" << text->Text() << "\"";
  }
}

}  // namespace
