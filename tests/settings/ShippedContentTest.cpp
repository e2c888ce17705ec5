// The shipped stages as a player meets them: enough stages of a playable length, both kinds of
// obstacle, and every stage winnable by a top that misses some of its materials, with the
// margin shrinking as the stages go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "content/StageValidator.h"
#include "engine/core/World.h"
#include "settings/SectionTemplateData.h"
#include "settings/StageSettingsDataList.h"
#include "settings/StepDataTable.h"

namespace {
using namespace StageSettings;
using Passer = GameDefine::BridgePasser;

class ShippedContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    steps_ = world_.CreateObject("StepDataTable")->AddComponent<StepDataTable>();
    world_.RunFrames(3);
    ASSERT_TRUE(steps_->IsLoadComplete());
  }

  // The validator's own measure, so that the rule and this test cannot drift apart.
  int NeededPercent(const StageSettingsData& stage, Passer passer) const {
    return StageValidator::NeededMaterialPercent(stage, passer, *steps_);
  }

  engine::World world_;
  StepDataTable* steps_ = nullptr;
};

TEST_F(ShippedContentTest, StagesGetHarderAndStayWinnable) {
  const auto list = StageSettingsDataList::Shipped();
  ASSERT_GE(list->StageMax(), 6);
  std::set<BridgeData::BridgeType> kinds;
  int previous = -1;
  for (int id = 1; id <= list->StageMax(); ++id) {
    const StageSettingsData* stage = nullptr;
    ASSERT_TRUE(list->TryGetStageSettingsData(id, stage));
    const size_t sections = stage->SectionDataList().size();
    EXPECT_GE(sections, 2u) << "stage " << id;
    EXPECT_LE(sections, 5u) << "stage " << id;
    for (const auto& section : stage->SectionDataList())
      for (const auto& bridge : section.BridgeDataList()) kinds.insert(bridge.Type());

    const int player = NeededPercent(*stage, Passer::Player);
    const int com = NeededPercent(*stage, Passer::Com1);
    EXPECT_LE(player, StageValidator::kMaxNeededMaterialPercent)
        << "stage " << id << " needs too many materials";
    EXPECT_LE(com, StageValidator::kMaxNeededMaterialPercent)
        << "stage " << id << " is too hard for the computer";
    EXPECT_GE(player, previous) << "stage " << id << " is easier than the one before";
    previous = player;
  }
  EXPECT_EQ(kinds.size(), 2u) << "walls and enemies both appear";
}

TEST_F(ShippedContentTest, SectionsFitTheTemplate) {
  const auto section = SectionTemplateData::Load(settings::ResourceDataSource());
  const auto list = StageSettingsDataList::Shipped();
  for (int id = 1; id <= list->StageMax(); ++id) {
    const StageSettingsData* stage = nullptr;
    ASSERT_TRUE(list->TryGetStageSettingsData(id, stage));
    for (const auto& s : stage->SectionDataList()) {
      int total = 0;
      for (int n : s.MaterialInstanceNumList()) total += n;
      EXPECT_LE(total, section.MaxMaterialInstanceNum()) << "stage " << id;
      EXPECT_LE(static_cast<int>(s.BridgeDataList().size()), section.m_BridgeConnectionPointNum);
    }
  }
}

}  // namespace
