// The computer racing alone on every shipped stage: it has to gather, cross each of its bridges
// and reach the goal area within three minutes of race time.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "course/StageSection.h"
#include "course/StageSectionGoal.h"
#include "engine/core/Log.h"
#include "support/RaceScene.h"

namespace {
using race_test::RaceScene;
using State = SpinningTop::SpinningTopCom::ActionState;

constexpr float kTimeLimit = 180;

class ComRouteStages : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { engine::log::SetConsoleEnabled(false); }
  engine::LogCapture logs;
};

TEST_P(ComRouteStages, ReachesTheGoalAlone) {
  const int stageNumber = GetParam();
  RaceScene scene(static_cast<uint64_t>(stageNumber));
  ASSERT_TRUE(scene.CreateStage(stageNumber));
  ASSERT_NE(scene.com, nullptr);
  ASSERT_NE(scene.player, nullptr);
  // The player's top leaves the race so that nothing but the course stands in the way.
  scene.player->Owner().SetActive(false);
  scene.com->SetActive(true);

  StageSectionGoal* goal = scene.stage->StageSectionGoal();
  ASSERT_NE(goal, nullptr);
  const int sections = static_cast<int>(scene.stage->StageSectionList().size());
  const auto& sectionList = scene.stage->StageSectionList();
  // Where the section's bridge of its colour ends; none for a section without one.
  const auto bridgeEnd = [&](int s) -> std::optional<float> {
    auto start = sectionList[s]->GetBridgeStartPoint(GameDefine::BridgePasser::Com1);
    if (!start) return std::nullopt;
    return start->z + sectionList[s]->GetBridgeLength(GameDefine::BridgePasser::Com1);
  };
  int lastSection = 0;
  float sectionEnteredAt = 0;
  float time = 0;
  int pickUps = 0;
  int stock = scene.com->TotalMaterialNum();
  std::vector<int> notCrossed;
  while (time < kTimeLimit && !goal->IsGoal()) {
    scene.Frames(1);
    time += RaceScene::kFrame;
    if (scene.com->TotalMaterialNum() > stock) ++pickUps;
    stock = scene.com->TotalMaterialNum();
    if (scene.com->CurrentSectionNum() != lastSection) {
      // Moving on to the next section only beyond the end of this one's bridge.
      const auto end = bridgeEnd(lastSection);
      if (end && scene.com->GetTransform().Position().z < *end)
        notCrossed.push_back(lastSection + 1);
      lastSection = scene.com->CurrentSectionNum();
      sectionEnteredAt = time;
    }
  }
  const auto where = [&] {
    const engine::Vec3 p = scene.com->GetTransform().Position();
    return "stage " + std::to_string(stageNumber) + ", stuck in section " +
           std::to_string(scene.com->CurrentSectionNum() + 1) + " of " + std::to_string(sections) +
           " since " + std::to_string(sectionEnteredAt) + " s, state " +
           std::to_string(static_cast<int>(scene.com->CurrentActionState())) + ", level " +
           std::to_string(scene.com->CurrentStep()) + " (needs " +
           std::to_string(scene.com->RequiredStep()) + "), stock " +
           std::to_string(scene.com->TotalMaterialNum()) + ", at (" + std::to_string(p.x) + ", " +
           std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
  };
  ASSERT_TRUE(goal->IsGoal()) << where();
  EXPECT_GT(pickUps, 0) << "stage " << stageNumber << ": reached the goal without gathering";
  if (const auto end = bridgeEnd(sections - 1))
    if (scene.com->GetTransform().Position().z < *end) notCrossed.push_back(sections);
  EXPECT_TRUE(notCrossed.empty()) << "stage " << stageNumber << ": left section "
                                  << (notCrossed.empty() ? 0 : notCrossed.front())
                                  << " before the end of its bridge";
  EXPECT_EQ(goal->GoalSpinningTop(), scene.com);
  EXPECT_EQ(scene.com->CurrentSectionNum(), sections - 1);
  RecordProperty("seconds", std::to_string(time));
}

// Same seed, same race: the computer's route repeats frame for frame.
TEST(ComRouteRepeat, SameSeedSameRoute) {
  engine::log::SetConsoleEnabled(false);
  std::vector<engine::Vec3> paths[2];
  for (auto& path : paths) {
    RaceScene scene(42);
    ASSERT_TRUE(scene.CreateStage(2));
    scene.player->Owner().SetActive(false);
    scene.com->SetActive(true);
    for (int frame = 0; frame < 1000; ++frame) {
      scene.Frames(1);
      path.push_back(scene.com->GetTransform().Position());
    }
  }
  for (size_t i = 0; i < paths[0].size(); ++i) ASSERT_EQ(paths[0][i], paths[1][i]) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ComRouteStages,
                         ::testing::Range(1, RaceScene::ShippedStageCount() + 1),
                         [](const auto& caseInfo) {
                           return "Stage" + std::to_string(caseInfo.param);
                         });

}  // namespace
