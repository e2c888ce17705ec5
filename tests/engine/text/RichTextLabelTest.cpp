/*
 * Checks the life of a label's text geometry: what a build yields, when a change makes it stale,
 * and who builds it. Tests make a label in the fixture's world, set text and style, force or
 * request a rebuild, then read the geometry or its version. The first two install no provider and
 * so exercise the label's own estimate; the last plugs one in through a process-wide pointer.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/text/ITextGeometryProvider.h"
#include "engine/text/RichTextLabel.h"

namespace {

class RichTextLabelTest : public ::testing::Test {
 protected:
  engine::RichTextLabel* MakeLabel() {
    return world.CreateObject("Label")->AddComponent<engine::RichTextLabel>();
  }
  engine::World world;
};

TEST_F(RichTextLabelTest, HeadlessGeometryEstimatesTheVisibleText) {
  struct Case {
    const char* text;
    bool richText;
    int characters;
    int lines;
    float width;  // at font size 20: 10 per character
  } cases[] = {
      {"", true, 0, 0, 0},        {"Lv.12", true, 5, 1, 50}, {"<b>Lv</b>.3", true, 4, 1, 40},
      {"<b>", false, 3, 1, 30},   {"a<b", true, 3, 1, 30},   {"ab\ncdef", true, 6, 2, 40},
      {"レベル", true, 3, 1, 30},  // counted per character, not per byte
  };
  engine::RichTextLabel* label = MakeLabel();
  label->SetFontSize(20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    label->SetRichText(c.richText);
    label->SetText(c.text);
    label->ForceMeshUpdate();
    EXPECT_EQ(label->Geometry().characterCount, c.characters);
    // The line feed adds a line but no character: "ab\ncdef" gives 6 characters, 2 lines and the
    // width of the longer line, 40.
    EXPECT_EQ(label->Geometry().lineCount, c.lines);
    EXPECT_FLOAT_EQ(label->Geometry().size.x, c.width);
    EXPECT_FLOAT_EQ(label->Geometry().size.y, c.lines * 24.0f);
  }
}

TEST_F(RichTextLabelTest, ChangesMarkTheGeometryStaleUntilRebuilt) {
  engine::RichTextLabel* label = MakeLabel();
  label->ForceMeshUpdate();
  const uint64_t built = label->GeometryVersion();
  label->SetText("");  // same as before: nothing to rebuild
  label->SetFontSize(36);
  EXPECT_FALSE(label->IsGeometryStale());

  label->SetOutlineColor({1, 0, 0, 1});
  EXPECT_TRUE(label->IsGeometryStale());
  label->UpdateGeometryIfStale();
  // The second call finds fresh geometry and must leave the version alone, hence one step up and
  // not two.
  label->UpdateGeometryIfStale();
  EXPECT_EQ(label->GeometryVersion(), built + 1);
}

TEST_F(RichTextLabelTest, APluggedProviderBuildsTheGeometry) {
  struct Recorder : engine::ITextGeometryProvider {
    int builds = 0;
    void Build(const engine::RichTextLabel& label, engine::TextGeometry& out) override {
      ++builds;
      out.quads.assign(label.Text().size(), engine::GlyphQuad{});
    }
  } recorder;
  engine::ITextGeometryProvider::SetCurrent(&recorder);
  engine::RichTextLabel* label = MakeLabel();
  label->SetText("123");
  label->ForceMeshUpdate();
  // Recorder is a local, so the global pointer must be reset before it goes out of scope.
  engine::ITextGeometryProvider::SetCurrent(nullptr);
  EXPECT_EQ(recorder.builds, 1);
  EXPECT_EQ(label->Geometry().quads.size(), 3u);
}

}  // namespace
