// Label geometry from the distance-field font, without GL; skipped where no font is found.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/text/Font.h"
#include "engine/text/FontLocator.h"
#include "engine/text/RichTextLabel.h"
#include "engine/text/SdfTextGeometryProvider.h"
#include "engine/ui/RectTransform.h"

namespace {

class SdfTextGeometryTest : public ::testing::Test {
 protected:
  // The provider has to be current before a test forces a build, or the label would not use this
  // font. With no font the skip leaves provider_, rect_ and label_ null, and the test body does
  // not run.
  void SetUp() override {
    engine::log::SetConsoleEnabled(false);
    const auto files = engine::FontLocator::FindAll(engine::FontSettings{});
    if (!files.empty()) font_ = engine::Font::Load(files, atlas_);
    // Covers both an empty file list and a load that returned nothing.
    if (!font_) GTEST_SKIP() << "no font found";
    provider_ = std::make_unique<engine::SdfTextGeometryProvider>(font_);
    engine::ITextGeometryProvider::SetCurrent(provider_.get());
    rect_ = engine::RectTransform::Create(world_, "Label");
    rect_->SetSizeDelta({200, 100});
    label_ = rect_->Owner().AddComponent<engine::RichTextLabel>();
    label_->SetFontSize(20);
  }
  // Runs after a skipped SetUp too. It clears the global pointer before provider_ is destroyed
  // with the fixture.
  void TearDown() override { engine::ITextGeometryProvider::SetCurrent(nullptr); }

  engine::FontAtlasSettings atlas_;
  std::shared_ptr<engine::Font> font_;
  std::unique_ptr<engine::SdfTextGeometryProvider> provider_;
  // Declared after font_ and provider_, so it is destroyed before them and the label is gone while
  // both still exist.
  engine::World world_;
  engine::RectTransform* rect_ = nullptr;
  engine::RichTextLabel* label_ = nullptr;
};

TEST_F(SdfTextGeometryTest, QuadsStayInsideTheRectAndWrapToItsWidth) {
  label_->SetText("Spin the top to the goal before the rival does");
  label_->ForceMeshUpdate();
  const engine::TextGeometry& g = label_->Geometry();
  // The sentence is far wider than 200 at font size 20, so it has to wrap.
  EXPECT_GT(g.lineCount, 1);
  EXPECT_LE(g.size.x, 200.0f);
  const engine::UiRect r = rect_->Rect();
  for (const engine::GlyphQuad& q : g.quads) {
    // The distance field's margin may reach a few pixels past the pen box, no further.
    EXPECT_GE(q.min.x, r.XMin() - 6);
    EXPECT_LE(q.max.x, r.XMax() + 6);
    EXPECT_LE(q.max.y, r.YMax() + 6);
    EXPECT_LT(q.uvMin.x, q.uvMax.x);
    EXPECT_GT(q.uvMin.y, q.uvMax.y);  // atlas rows run top down
  }
}

TEST_F(SdfTextGeometryTest, ClearedAtlasOrResizedRectMakesGeometryStale) {
  label_->SetText("Lv.3");
  label_->ForceMeshUpdate();
  EXPECT_TRUE(provider_->IsCurrent(*label_));
  // No label setter is called here: the provider itself must notice that the rect differs from the
  // one it built for.
  rect_->SetSizeDelta({300, 100});
  EXPECT_FALSE(provider_->IsCurrent(*label_));
  label_->ForceMeshUpdate();
  EXPECT_TRUE(provider_->IsCurrent(*label_));
  // Clearing drops the glyphs that the quads' UVs point at, so the unchanged text still needs a
  // build.
  font_->ClearAtlas();
  EXPECT_FALSE(provider_->IsCurrent(*label_));
  label_->ForceMeshUpdate();
  EXPECT_TRUE(font_->HasCharacter(U'L'));  // building adds the characters again
  EXPECT_EQ(label_->Geometry().quads.size(), 4u);
}

// Loads its own font because the fixture's atlas has the default size; 64 x 64 pixels cannot hold
// all 26 letters.
TEST(SdfTextGeometryFullAtlasTest, FullAtlasLeavesGlyphsOutAndWarnsOnce) {
  engine::log::SetConsoleEnabled(false);
  engine::FontAtlasSettings tiny;
  tiny.atlasWidth = tiny.atlasHeight = 64;
  const auto files = engine::FontLocator::FindAll(engine::FontSettings{});
  auto font = files.empty() ? nullptr : engine::Font::Load(files, tiny);
  if (!font) GTEST_SKIP() << "no font found";
  engine::SdfTextGeometryProvider provider(font);
  engine::ITextGeometryProvider::SetCurrent(&provider);
  engine::World world;
  auto* rect = engine::RectTransform::Create(world, "Label");
  rect->SetSizeDelta({900, 100});
  auto* label = rect->Owner().AddComponent<engine::RichTextLabel>();
  label->SetText("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  // Capturing starts before the first build, since that is the one expected to warn.
  engine::LogCapture log;
  label->ForceMeshUpdate();
  label->ForceMeshUpdate();
  EXPECT_GT(label->Geometry().quads.size(), 0u);
  EXPECT_LT(label->Geometry().quads.size(), 26u);
  // Both builds run out of room, but they share one fill of the atlas, so the second stays silent.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "glyph atlas"), 1);
  font->ClearAtlas();  // a new fill may warn again
  label->ForceMeshUpdate();
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "glyph atlas"), 2);
  // The provider is a local of this test; the global pointer must not outlive it.
  engine::ITextGeometryProvider::SetCurrent(nullptr);
}

TEST_F(SdfTextGeometryTest, ColourTagsTintTheirGlyphs) {
  label_->SetText("a<color=#00FF00>b</color>c");
  label_->ForceMeshUpdate();
  const auto& quads = label_->Geometry().quads;
  // The tags yield no quads, so index 1 is the "b" between them.
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0].color, (engine::ColorF{1, 1, 1, 1}));
  EXPECT_EQ(quads[1].color, (engine::ColorF{0, 1, 0, 1}));
  EXPECT_EQ(quads[2].color, (engine::ColorF{1, 1, 1, 1}));
}

}  // namespace
