// Every shipped stage with its own racers dropped onto it: for ten seconds the computer runs its
// route and the player's top is thrown about by a sweeping full drag, into the side walls, the
// strips and the gates. Neither may leave the course, sink through a floor or deck, or turn NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "course/StageSection.h"
#include "course/StageSectionGoal.h"
#include "engine/core/Log.h"
#include "support/RaceScene.h"

namespace {
using engine::Vec2;
using engine::Vec3;
using race_test::RaceScene;

constexpr float kSeconds = 10;
constexpr float kDropHeight = 2;
// The course's floors span x in [-6, 6] between their side walls; the goal floor is 12 long.
constexpr float kHalfWidth = 6;
constexpr float kGoalLength = 12;
// The start strip stands 1 behind the first section.
constexpr float kStartStrip = 1;
// A top's origin is its tip: resting, it sits on the floor at y = 0. A landing may press it in a
// few centimetres for a step or two; sinking through would take it a whole slab (1) down.
constexpr float kSink = 0.2f;
constexpr float kCeiling = 15;

// Full drags (200 px) that sweep the player's top across the course and back.
const Vec2 kSweep[] = {{200, 120}, {-200, 120}, {200, -40}, {-160, 160}, {0, 200}};

class ShippedStagesRoll : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { engine::log::SetConsoleEnabled(false); }
  engine::LogCapture logs;
};

TEST_P(ShippedStagesRoll, TopsStayOnTheCourse) {
  const int stageNumber = GetParam();
  RaceScene scene(static_cast<uint64_t>(stageNumber));
  ASSERT_TRUE(scene.CreateStage(stageNumber)) << "stage " << stageNumber;
  ASSERT_NE(scene.player, nullptr) << "stage " << stageNumber;
  ASSERT_NE(scene.com, nullptr) << "stage " << stageNumber;
  StageSectionGoal* goal = scene.stage->StageSectionGoal();
  ASSERT_NE(goal, nullptr);
  const float farEnd = goal->GetTransform().Position().z + kGoalLength;

  SpinningTop::SpinningTopBase* tops[] = {scene.player, scene.com};
  for (auto* top : tops)
    top->GetTransform().SetPosition(top->GetTransform().Position() + Vec3(0, kDropHeight, 0));
  scene.stage->SetActiveSpinnings(true);
  const Vec2 fingerStart{270, 300};
  scene.finger->PressAt(fingerStart);

  const int frames = static_cast<int>(kSeconds / RaceScene::kFrame);
  const int framesPerSweep = frames / static_cast<int>(std::size(kSweep)) + 1;
  float lowest[2] = {kDropHeight, kDropHeight};
  for (int frame = 0; frame < frames; ++frame) {
    scene.finger->MoveTo(fingerStart + kSweep[frame / framesPerSweep]);
    scene.Frames(1);
    for (int i = 0; i < 2; ++i) {
      const Vec3 p = tops[i]->GetTransform().Position();
      const auto where = [&] {
        return "stage " + std::to_string(stageNumber) + ", " + (i == 0 ? "player" : "computer") +
               " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
               std::to_string(p.z) + ") after " + std::to_string((frame + 1) * RaceScene::kFrame) +
               " s";
      };
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << where();
      ASSERT_LE(std::abs(p.x), kHalfWidth) << where();
      ASSERT_GE(p.z, -kStartStrip) << where();
      ASSERT_LE(p.z, farEnd) << where();
      ASSERT_GE(p.y, -kSink) << where();
      ASSERT_LE(p.y, kCeiling) << where();
      lowest[i] = std::min(lowest[i], p.y);
    }
  }
  // Both really came down onto the course rather than hanging where they were dropped.
  for (int i = 0; i < 2; ++i)
    EXPECT_LT(lowest[i], 0.1f) << "stage " << stageNumber << " top " << i << " lowest "
                               << lowest[i];
  RecordProperty("lowest", std::to_string(std::min(lowest[0], lowest[1])));
  EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << "stage " << stageNumber;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedStagesRoll,
                         ::testing::Range(1, RaceScene::ShippedStageCount() + 1),
                         [](const auto& stage) { return "Stage" + std::to_string(stage.param); });

}  // namespace
