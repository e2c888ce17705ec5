// The result screen's figures: they count up to the race's values, and "NEW BEST!" pops in only
// for a race that set the best.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/text/RichTextLabel.h"
#include "ui/Texts.h"
#include "ui/UIResultRecords.h"

namespace {

// The pointers refer to objects created in `world`, so they are for use only while the Panel
// lives.
struct Panel {
  engine::World world;
  UIResultRecords* records = nullptr;
  engine::RichTextLabel *best = nullptr, *newBest = nullptr, *level = nullptr, *gap = nullptr;

  // English is set first because the tests compare literal texts. The single frame at the end
  // comes after the four labels are assigned, so the component's first frame already finds them.
  Panel() {
    ui::Texts::SetLanguage(ui::Language::English);
    engine::SceneObject* root = world.CreateObject("Records");
    const auto label = [&](const char* name) {
      engine::SceneObject* o = world.CreateObject(name);
      o->GetTransform().SetParent(&root->GetTransform(), false);
      return o->AddComponent<engine::RichTextLabel>();
    };
    best = label("Best");
    newBest = label("NewBest");
    level = label("Level");
    gap = label("Gap");
    records = root->AddComponent<UIResultRecords>();
    records->m_BestText = best;
    records->m_NewBestText = newBest;
    records->m_LevelText = level;
    records->m_GapText = gap;
    world.RunFrame(1.0f / 60);
  }
  void Run(float seconds) {
    // Runs whole frames and rounds up: 0.02 s takes two, since the second starts at about 0.0167.
    for (float t = 0; t < seconds; t += 1.0f / 60) world.RunFrame(1.0f / 60);
  }
};

TEST(UIResultRecordsTest, TheFiguresCountUpAndANewBestPopsInAfterThem) {
  // The first flag picks "won by" or "lost by". 41.25 is exact in binary, so that row expects the
  // tie to round up to 41.3; 75 s switches to minutes, 1:15.0.
  struct Case {
    ResultFigures figures;
    const char* best;  // empty: hidden
    const char* gap;
  } cases[] = {
      {{true, 41.25f, true, 7, 3.24f}, "BEST 41.3 s", "won by 3.2 s"},
      {{true, 75.0f, false, 3, 0.0f}, "BEST 1:15.0", "won by 0.0 s"},
      {{false, std::nullopt, false, 2, 1.44f}, "", "lost by 1.4 s"},
      {{false, 30.0f, false, 1, std::nullopt}, "BEST 30.0 s", ""},
  };
  for (const Case& c : cases) {
    Panel panel;
    panel.records->Show(c.figures);
    // No frame has run since Show, so the level must start at 1 straight away, whatever the final
    // value.
    EXPECT_EQ(panel.level->Text(), "LEVEL 1") << c.best;
    panel.Run(panel.records->m_CountUpSeconds * 0.5f);
    EXPECT_FALSE(panel.newBest->Owner().ActiveSelf()) << "not before the count-up ends";
    // With the half already run this makes one and a half count-ups plus the pop, which leaves
    // slack for frame rounding.
    panel.Run(panel.records->m_CountUpSeconds + panel.records->m_PopSeconds);
    EXPECT_TRUE(panel.records->Settled());
    EXPECT_EQ(panel.level->Text(), "LEVEL " + std::to_string(c.figures.level)) << c.best;
    EXPECT_EQ(panel.best->Owner().ActiveSelf(), *c.best != '\0') << c.best;
    // The text is compared only when the label is shown; what a hidden one holds is left open.
    if (*c.best) {
      EXPECT_EQ(panel.best->Text(), c.best);
    }
    EXPECT_EQ(panel.gap->Owner().ActiveSelf(), *c.gap != '\0') << c.best;
    if (*c.gap) {
      EXPECT_EQ(panel.gap->Text(), c.gap);
    }
    EXPECT_EQ(panel.newBest->Owner().ActiveSelf(), c.figures.newBest) << c.best;
    if (c.figures.newBest) {
      EXPECT_EQ(panel.newBest->Text(), "NEW BEST!");
      EXPECT_FLOAT_EQ(panel.newBest->GetTransform().LocalScale().x, 1.0f) << "settled";
    }
  }
}

}  // namespace
