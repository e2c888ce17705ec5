// The gap to the rival at the finish, from how far the loser had come at its pace so far.
#include <gtest/gtest.h>

#include "records/RaceRecordKeeper.h"

namespace {

TEST(FinishGapTest, TheLoserNeedsTheRestOfTheCourseAtItsPace) {
  struct Case {
    float seconds, progress;
    std::optional<float> gap;
  } cases[] = {
      {30, 0.75f, 10.0f},                            // a quarter left at a quarter per 10 s
      {30, 0.5f, 30.0f},          {30, 1.0f, 0.0f},  // both at the goal
      {30, 1.5f, 0.0f},           {30, 0.01f, std::nullopt},  // hardly moved: no pace to go by
      {30, 0.0f, std::nullopt},   {0, 0.5f, std::nullopt},
      {300, 0.03f, std::nullopt},  // longer than says anything
  };
  for (const Case& c : cases) {
    const std::optional<float> gap = RaceRecordKeeper::FinishGap(c.seconds, c.progress);
    ASSERT_EQ(gap.has_value(), c.gap.has_value()) << c.seconds << " " << c.progress;
    if (gap) {
      EXPECT_NEAR(*gap, *c.gap, 1e-4f) << c.seconds << " " << c.progress;
    }
  }
}

}  // namespace
