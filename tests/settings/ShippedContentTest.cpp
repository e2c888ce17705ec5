// The shipped stages as a player meets them: enough stages of a playable length, both kinds of
// obstacle, and every stage winnable by a top that misses some of its materials, with the
// margin shrinking as the stages go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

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

  int Level(int stock) const {
    const StepDataTable::Data* row = nullptr;
    int remaining = 0;
    return steps_->TryGetDataFromNumOfMaterial(stock, row, remaining) ? row->Level : 0;
  }
  // Breaking an obstacle of level d costs the stock of levels 1 to d.
  int Cost(int d) const {
    int cost = 0;
    for (int level = 1; level <= d; ++level) {
      const StepDataTable::Data* row = nullptr;
      if (steps_->TryGetDataFromLevel(level, row)) cost += row->NumOfMaterial;
    }
    return cost;
  }
  // Drives one racer through the stage collecting `percent` of its materials in each section
  // (materials are worth one each) and breaking every obstacle on its bridge.
  bool Winnable(const StageSettingsData& stage, Passer passer, int percent) const {
    const StepDataTable::Data* first = nullptr;
    if (!steps_->TryGetDataFromLevel(steps_->MinLevel(), first)) return false;
    int stock = first->NumOfMaterial;
    const auto racer = static_cast<size_t>(passer);
    for (const SectionData& section : stage.SectionDataList()) {
      const int collected = section.MaterialInstanceNumList()[racer] * percent / 100;
      for (int i = 0; i < collected && Level(stock) < steps_->MaxLevel(); ++i) ++stock;
      const auto bridge =
          std::find_if(section.BridgeDataList().begin(), section.BridgeDataList().end(),
                       [passer](const BridgeData& b) { return b.BridgePasser() == passer; });
      if (bridge == section.BridgeDataList().end()) return false;
      const bool walls = bridge->Type() == BridgeData::BridgeType::Wall;
      for (int d : walls ? bridge->WallStepList() : bridge->EnemyLevelList()) {
        if (Level(stock) <= d) return false;
        stock -= Cost(d);
      }
    }
    return true;
  }
  // The smallest share of the materials that wins the stage, in percent.
  int NeededPercent(const StageSettingsData& stage, Passer passer) const {
    for (int percent = 0; percent <= 100; ++percent)
      if (Winnable(stage, passer, percent)) return percent;
    return 101;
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
    EXPECT_LE(player, 90) << "stage " << id << " needs too many materials";
    EXPECT_LE(com, 90) << "stage " << id << " is too hard for the computer";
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
