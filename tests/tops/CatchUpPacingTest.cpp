// The computer's catch-up: the lead read from when each top reached the section starts, and the
// pace it gives.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tops/CatchUpPacing.h"

namespace {
using SpinningTop::CatchUpPacing;

TEST(CatchUpPacingTest, BehindPushesAheadEasesOffWithinBounds) {
  struct Case {
    float lead, strength, ease, range, scale;
  } cases[] = {
      {0, 0.4f, 0.4f, 10, 1.0f},
      {5, 0.4f, 0.4f, 10, 1.2f},
      {-5, 0.4f, 0.4f, 10, 0.8f},
      {50, 0.4f, 0.4f, 10, 1.4f},
      {-50, 0.4f, 0.4f, 10, 0.6f},  // bounded beyond the range
      // Each side its own strength: a hard push from behind, a mild easing ahead.
      {50, 0.9f, 0.3f, 1, 1.9f},
      {-50, 0.9f, 0.3f, 1, 0.7f},
      {-0.5f, 0.9f, 0.3f, 1, 0.85f},
      {50, 0, 0.3f, 10, 1.0f},
      {-50, 0.4f, 0, 10, 1.0f},
      {50, 0.4f, 0.4f, 0, 1.0f},  // off
      {NAN, 0.4f, 0.4f, 10, 1.0f},
      {INFINITY, 0.4f, 0.4f, 10, 1.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(CatchUpPacing::Scale(c.lead, c.strength, c.ease, c.range), c.scale, 1e-5f)
        << "lead " << c.lead << " strength " << c.strength << " ease " << c.ease << " range "
        << c.range;
}

TEST(CatchUpPacingTest, TheLeadComesFromTheSectionStarts) {
  // Each step: seconds, then the sections the computer and the player stand in.
  struct Step {
    float dt;
    int com, player;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    float lead;
  } cases[] = {
      {"side by side in the first section", {{5, 0, 0}}, 0},
      {"the player entered the second section 3 s earlier", {{2, 0, 1}, {3, 1, 1}}, 3},
      {"the player in front since 4 s", {{1, 0, 1}, {4, 0, 1}}, 4},
      {"the computer in front since 6 s", {{1, 1, 0}, {6, 2, 0}}, -6},
      {"thrown back, a top keeps what it reached", {{1, 1, 0}, {1, 0, 1}}, -1},
      {"beyond the last section counts as the last", {{1, 9, 2}}, 0},
  };
  for (const Case& c : cases) {
    CatchUpPacing pacing;
    pacing.Configure(0.5f, 0.5f, 10);
    pacing.Start(3);
    for (const Step& s : c.steps) pacing.Advance(s.dt, s.com, s.player);
    EXPECT_FLOAT_EQ(pacing.PlayerLead(), c.lead) << c.what;
  }
}

}  // namespace
