// Atlas-safe text with a real font and an atlas small enough to fill; skipped without a font.
#include "util/RichTextLabelExtension.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/text/AtlasLabels.h"
#include "engine/text/Font.h"
#include "engine/text/FontLocator.h"
#include "engine/text/RichTextLabel.h"
#include "engine/text/SdfTextGeometryProvider.h"

namespace {

using RichTextLabelExtension::SafeSetText;

// Gives each test a small atlas of its own. The tracked labels and the current geometry provider
// are shared by the whole process, so they are set up here and cleared again afterwards.
class SafeSetTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::SetConsoleEnabled(false);
    engine::AtlasLabels::Reset();
    const auto files = engine::FontLocator::FindAll(engine::FontSettings{});
    engine::FontAtlasSettings small;
    small.atlasWidth = small.atlasHeight = 200;  // room for one of the alphabets' halves
    if (!files.empty()) font_ = engine::Font::Load(files, small);
    // The skip leaves SetUp before a provider is installed; TearDown still runs and copes with
    // that, since it only clears.
    if (!font_) GTEST_SKIP() << "no font found";
    provider_ = std::make_unique<engine::SdfTextGeometryProvider>(font_);
    engine::ITextGeometryProvider::SetCurrent(provider_.get());
  }
  void TearDown() override {
    // The provider is held here as a plain pointer, so it is withdrawn before the fixture destroys
    // provider_.
    engine::ITextGeometryProvider::SetCurrent(nullptr);
    engine::AtlasLabels::Reset();
  }
  engine::RichTextLabel* Label(const char* name) {
    return world_.CreateObject(name)->AddComponent<engine::RichTextLabel>();
  }

  // Members are destroyed in reverse order: the world and its labels go first, while the provider
  // and the font still exist.
  std::shared_ptr<engine::Font> font_;
  std::unique_ptr<engine::SdfTextGeometryProvider> provider_;
  engine::World world_;
};

TEST_F(SafeSetTextTest, TagsStayOutOfTheAtlas) {
  auto* a = Label("A");
  SafeSetText(*a, "<color=red>Lv</color>");
  EXPECT_EQ(a->Text(), "<color=red>Lv</color>");
  EXPECT_TRUE(font_->HasCharacter(U'L'));
  EXPECT_FALSE(font_->HasCharacter(U'<'));
  // The letter c occurs only in the tag, not in the visible "Lv", so finding it would mean the
  // markup was added.
  EXPECT_FALSE(font_->HasCharacter(U'c'));
  EXPECT_TRUE(engine::AtlasLabels::IsTracked(*a));
  EXPECT_EQ(font_->ClearCount(), 0u);
}

TEST_F(SafeSetTextTest, AFullAtlasIsRebuiltWithTheNewTextAndLogsWhatStillMisses) {
  auto* a = Label("A");
  auto* b = Label("B");
  engine::LogCapture log;
  SafeSetText(*a, "ABCDEFGHIJKLM");
  SafeSetText(*b, "NOPQRSTUVWXYZ");
  // The new text is shown, and its glyphs (re-applied first, as the last label) are in.
  EXPECT_EQ(b->Text(), "NOPQRSTUVWXYZ");
  // The first 13 letters fit and the next 13 do not, which forces exactly one rebuild.
  EXPECT_EQ(font_->ClearCount(), 1u);
  for (char32_t c = U'N'; c <= U'Z'; ++c) EXPECT_TRUE(font_->HasCharacter(c));
  // The older label keeps its text; what no longer fits is named.
  EXPECT_EQ(a->Text(), "ABCDEFGHIJKLM");
  // Its glyphs were dropped by the rebuild and did not all fit again, so its geometry no longer
  // matches the atlas.
  EXPECT_TRUE(a->IsGeometryStale());
  ASSERT_EQ(log.Count(engine::LogLevel::Error, "Add text in atlas failure."), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Add text in atlas failure. Text[ABCDEFGHIJKLM] Missing["));
  // An error with an empty list would mean the text had fitted after all.
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Missing[]"));
}

TEST_F(SafeSetTextTest, DestroyedLabelsLeaveTheListOnTheNextRebuild) {
  auto* a = Label("A");
  auto* b = Label("B");
  SafeSetText(*a, "ABCDEFG");
  SafeSetText(*b, "HIJ");
  world_.Destroy(&a->Owner());
  // Running a frame lets the destruction take effect before the rebuild goes through the tracked
  // labels.
  world_.RunFrame(1.0f / 60);
  engine::LogCapture log;
  // Seven and three letters are already in, and these 16 would make 26, too many for the atlas.
  // Only B is left to re-apply, and its 16 letters fit alone, so no error is logged.
  SafeSetText(*b, "KLMNOPQRSTUVWXYZ");
  EXPECT_EQ(engine::AtlasLabels::Count(), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  EXPECT_FALSE(font_->HasCharacter(U'A'));
}

// Runs without the fixture, so no provider is installed.
TEST(SafeSetTextHeadlessTest, WithoutAnAtlasTheTextIsSimplySet) {
  engine::World world;
  auto* label = world.CreateObject("L")->AddComponent<engine::RichTextLabel>();
  SafeSetText(*label, "レベル");
  EXPECT_EQ(label->Text(), "レベル");
  // The tracked list outlives this local world, so it is emptied before the label is destroyed.
  engine::AtlasLabels::Reset();
}

}  // namespace
