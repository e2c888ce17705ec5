// The win staging on a built stage: the player's top is put into the goal, then glided onto the
// presentation point after the authored pause.
#include <gtest/gtest.h>

#include "course/Stage.h"
#include "course/StageSectionGoal.h"
#include "course/StageSectionGoalArea.h"
#include "flow/ResultStaging.h"
#include "support/RaceFixture.h"
#include "tops/SpinningTopPlayer.h"

namespace {

// Starts each test from a reached goal: the player's top is set into the goal area, and up to 30
// rounds of frames run until the goal registers it.
class ResultStagingTest : public race_test::RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    ASSERT_TRUE(Scene().CreateStage(1));
    StageSectionGoal* goal = Scene().stage->StageSectionGoal();
    ASSERT_NE(goal, nullptr);
    top = &Scene().player->GetTransform();
    top->SetPosition(goal->m_GoalArea->GetTransform().Position());
    for (int i = 0; i < 30 && !goal->IsGoal(); ++i) Frames();
    ASSERT_TRUE(goal->IsGoal());
    Scene().stage->SetActiveSpinnings(false);
    point = goal->Point()->Position();
  }

  ResultStaging* MakeStaging(float wait, float glide) {
    staging = Scene().world.CreateObject("ResultStaging")->AddComponent<ResultStaging>();
    staging->m_Stage = Scene().stage;
    staging->m_StartStagingWaitTime = wait;
    staging->m_StagingTime = glide;
    staging->Revert();
    return staging;
  }

  engine::Transform* top = nullptr;
  engine::Vec3 point{0};
  ResultStaging* staging = nullptr;
};

TEST_F(ResultStagingTest, GlidesOntoThePointAfterThePauseAndEndsWithinOneStep) {
  MakeStaging(0.5f, 1.0f);
  staging->StartStaging();
  // 0.45 s is still inside the 0.5 s pause. The next 1.2 s bring the total to 1.65 s, just past
  // the 1.5 s that pause and glide take together.
  Scene().Seconds(0.45f);
  EXPECT_FALSE(staging->m_IsStart) << "the glide began during the pause";
  Scene().Seconds(1.2f);
  EXPECT_FALSE(staging->InStaging());
  EXPECT_LT(glm::length(top->Position() - point), 0.5f);
}

TEST_F(ResultStagingTest, NoPauseStartsTheGlideOnTheFirstFrame) {
  MakeStaging(0.0f, 1.0f);
  const engine::Vec3 from = top->Position();
  staging->StartStaging();
  Frames();
  EXPECT_TRUE(staging->m_IsStart);
  // Without a pause the first frame already counts towards the glide, so the count equals exactly
  // one frame's time.
  EXPECT_NEAR(staging->m_StagingTimeCount, Scene().world.GetTime().DeltaTime(), 1e-5f);
  EXPECT_LT(glm::length(staging->m_StartSpinningTopPos - from), 0.05f);
}

TEST_F(ResultStagingTest, NoGlideTimeEndsAfterThePauseWithoutMovingTheTop) {
  MakeStaging(0.1f, 0.0f);
  staging->StartStaging();
  Scene().Seconds(0.2f);
  EXPECT_FALSE(staging->InStaging());
  // Makes sure the top started well away from the point; otherwise the next check could not tell a
  // top that stayed put from one that was glided there.
  EXPECT_GT(glm::length(staging->m_StartSpinningTopPos - point), 0.5f);
  // Only physics settling moves it; the glide would have carried it onto the point.
  EXPECT_LT(glm::length(top->Position() - staging->m_StartSpinningTopPos), 0.25f);
}

TEST_F(ResultStagingTest, ASecondStartOnSpentCountersTakesANewStartAndEndsAtOnce) {
  MakeStaging(0.0f, 0.2f);
  staging->StartStaging();
  Scene().Seconds(0.4f);
  ASSERT_FALSE(staging->InStaging());
  // Moved off the point so that the new start position differs from the one the first staging
  // took.
  top->SetPosition(point + engine::Vec3(2, 0, -3));
  const engine::Vec3 moved = top->Position();
  // Revert does not rewind the glide's time: the 0.2 s are already used up, so a single frame ends
  // the second staging, where a full glide would need about twelve at 60 frames a second. The
  // start position is still taken afresh.
  staging->Revert();
  staging->StartStaging();
  Frames();
  EXPECT_FALSE(staging->InStaging());
  EXPECT_LT(glm::length(staging->m_StartSpinningTopPos - moved), 0.1f);
}

}  // namespace
