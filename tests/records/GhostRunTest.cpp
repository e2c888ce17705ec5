// A recorded run: where it puts the ghost at a race time, and what its file may hold.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "records/GhostRun.h"

namespace {
using engine::Quat;
using engine::Vec3;

// Samples of stage 4 at 0, 0.04 and 0.08 s. The level skips from 2 to 5, so a blended level would
// show up.
GhostRun ThreeSamples() {
  GhostRun run;
  run.Begin(4, 0.04f);
  run.Add({Vec3(0, 0, 0), engine::AngleAxis(0, Vec3(0, 1, 0)), 1.0f, 1});
  run.Add({Vec3(0, 0, 2), engine::AngleAxis(90, Vec3(0, 1, 0)), 2.0f, 2});
  run.Add({Vec3(4, 0, 2), engine::AngleAxis(90, Vec3(0, 1, 0)), 2.0f, 5});
  return run;
}

// Position, angle and scale are blended by where the time lies between two samples: 0.01 / 0.04 is
// a quarter, which gives z = 0.5, 22.5 degrees and scale 1.25.
TEST(GhostRunTest, AtARaceTimeTheGhostIsWhereTheTopWas) {
  const GhostRun run = ThreeSamples();
  struct Case {
    float seconds;
    Vec3 position;
    float degrees;
    float scale;
    int level;
  } cases[] = {
      {-1.0f, {0, 0, 0}, 0, 1.0f, 1},  // before the start: the first sample
      {0.0f, {0, 0, 0}, 0, 1.0f, 1},
      {0.01f, {0, 0, 0.5f}, 22.5f, 1.25f, 1},  // a quarter of the way to the second
      {0.04f, {0, 0, 2}, 90, 2.0f, 2},
      {0.06f, {2, 0, 2}, 90, 2.0f, 2},  // halfway: the level is the earlier sample's
      {0.08f, {4, 0, 2}, 90, 2.0f, 5},
      {5.0f, {4, 0, 2}, 90, 2.0f, 5},  // after the end: where it finished
  };
  for (const Case& c : cases) {
    const GhostSample s = run.At(c.seconds);
    EXPECT_NEAR(glm::distance(s.position, c.position), 0.0f, 1e-4f) << c.seconds;
    const Quat expected = engine::AngleAxis(c.degrees, Vec3(0, 1, 0));
    // A quaternion and its negative are the same rotation, so a dot product of -1 is a match too.
    EXPECT_NEAR(std::fabs(glm::dot(s.rotation, expected)), 1.0f, 1e-4f) << c.seconds;
    EXPECT_NEAR(s.scale, c.scale, 1e-5f) << c.seconds;
    EXPECT_EQ(s.level, c.level) << c.seconds;
  }
}

TEST(GhostRunTest, ARecordingNeverGrowsPastItsRoom) {
  GhostRun run;
  run.Begin(1, 0.04f);
  // Read after Begin: the same capacity after kMaxSamples adds means that no add had to move the
  // samples.
  const size_t capacity = run.Samples().capacity();
  for (size_t i = 0; i < GhostRun::kMaxSamples; ++i) ASSERT_TRUE(run.Add({}));
  EXPECT_FALSE(run.Add({}));
  EXPECT_EQ(run.Size(), GhostRun::kMaxSamples);
  EXPECT_EQ(run.Samples().capacity(), capacity);
}

// A 90 s race sampled every other physics step.
TEST(GhostRunTest, ANinetySecondRunIsSmallAndComesBackAsRecorded) {
  GhostRun run;
  run.Begin(7, 0.04f);
  for (int i = 0; i < 2250; ++i) {
    const float t = static_cast<float>(i) * 0.04f;
    run.Add({Vec3(std::sin(t) * 3, 0.1f * t, 12 * t), engine::AngleAxis(t * 40, Vec3(1, 0, 0.3f)),
             1 + t / 30, 1 + i / 300});
  }
  run.SetRaceSeconds(90);
  const std::string bytes = run.Encode();
  // 64 KiB over 2250 samples leaves about 29 bytes for each, header included.
  EXPECT_LT(bytes.size(), 64u * 1024);
  std::string fault;
  const auto back = GhostRun::Decode(bytes, 7, fault);
  ASSERT_TRUE(back) << fault;
  EXPECT_EQ(back->Size(), run.Size());
  EXPECT_FLOAT_EQ(back->RaceSeconds(), 90);
  // 13.37 falls between two samples. The last sample is at 2249 * 0.04 = 89.96 s, so 89.99 reads
  // the pose held after the end.
  for (float t : {0.0f, 13.37f, 45.0f, 89.99f}) {
    const GhostSample a = run.At(t), b = back->At(t);
    EXPECT_EQ(a.position, b.position) << t;
    // Positions and scales come back exactly, but a rotation is stored in 8 bytes instead of four
    // floats and only matches closely.
    EXPECT_NEAR(std::fabs(glm::dot(a.rotation, b.rotation)), 1.0f, 1e-4f) << t;
    EXPECT_EQ(a.scale, b.scale) << t;
    EXPECT_EQ(a.level, b.level) << t;
  }
}

TEST(GhostRunTest, AnythingButAGhostOfTheStageIsRefused) {
  const std::string good = ThreeSamples().Encode();
  // Overwrites `n` bytes of a valid recording at offset `at`, so that a case differs in one field.
  // The cases rely on the layout: version at 4, sample time at 8, sample count at 16, then the
  // samples, each with its rotation at 12 and scale at 20. A change of format must move these
  // offsets as well.
  const auto with = [&](size_t at, const void* bytes, size_t n) {
    std::string s = good;
    std::memcpy(s.data() + at, bytes, n);
    return s;
  };
  const uint16_t version2 = 2;
  const uint32_t count9 = 9;
  const float nan = std::numeric_limits<float>::quiet_NaN(), zero = 0;
  const size_t sample0 = GhostRun::kHeaderBytes;
  struct Case {
    const char* name;
    std::string bytes;
    int stage;
  } cases[] = {
      {"empty", "", 4},
      {"another kind of file", "{\"stages\":{}}" + std::string(40, ' '), 4},
      {"another version", with(4, &version2, 2), 4},
      {"another stage's ghost", good, 5},
      {"cut short", good.substr(0, good.size() - 1), 4},
      {"a byte too many", good + "x", 4},
      {"more samples than bytes", with(16, &count9, 4), 4},
      {"no samples", good.substr(0, GhostRun::kHeaderBytes).replace(16, 4, 4, '\0'), 4},
      {"no time between samples", with(8, &zero, 4), 4},
      {"a position that is not a number", with(sample0, &nan, 4), 4},
      {"a rotation of zero length", with(sample0 + 12, std::string(8, '\0').data(), 8), 4},
      {"a scale of zero", with(sample0 + 20, &zero, 4), 4},
  };
  for (const Case& c : cases) {
    std::string fault;
    EXPECT_FALSE(GhostRun::Decode(c.bytes, c.stage, fault)) << c.name;
    // A refusal must also give its reason; `fault` starts empty for each case.
    EXPECT_FALSE(fault.empty()) << c.name;
  }
  std::string fault;
  // The unchanged bytes must load, or the refusals above would say nothing about the changed
  // fields.
  EXPECT_TRUE(GhostRun::Decode(good, 4, fault)) << fault;
}

}  // namespace
