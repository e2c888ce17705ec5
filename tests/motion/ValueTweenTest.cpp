/*
 * Checks tweens of one float and of three axes, and an integer counter that clamps and notifies.
 * With a positive duration, an update writes the value for the time elapsed so far and only then
 * adds its step. A one-second tween stepped by 0.5 therefore shows times 0, 0.5 and 1 and
 * completes on the fourth update. The counter tests listen to ChangeValue to see which changes are
 * announced.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/EaseCurve.h"
#include "engine/core/World.h"
#include "motion/FloatLerp.h"
#include "motion/IntValueCount.h"
#include "motion/Vector3Lerp.h"

namespace {
using engine::EaseCurve;

const EaseCurve kRamp = EaseCurve::Linear(0, 0, 1, 1);  // 0 -> 1 over the tween, 1.5 past it
const EaseCurve kHalf = EaseCurve::Constant(0, 1, 0.5f);
const EaseCurve kExtrapolated({{0, 0, 1, 1}, {2, 2, 1, 1}});  // y = t up to t = 2

// `curve` may be null for a straight tween. `zeroCurve` matters only when start and end are both
// 0: the curve is then the output itself, since multiplying it by a line of zeros would give 0
// throughout.
struct LerpCase {
  const char* name;
  float start, end, duration;
  const EaseCurve* curve;
  bool zeroCurve;
  float dt;
  std::vector<float> values;  // Value after each update
  int stopsAfter;             // update on which IsLerp turns false (0 = still running)
};

void PrintTo(const LerpCase& c, std::ostream* os) {
  *os << c.name;
}

class FloatLerpCases : public testing::TestWithParam<LerpCase> {};

TEST_P(FloatLerpCases, Outputs) {
  const LerpCase& c = GetParam();
  FloatLerp lerp;
  lerp.StartLerp(c.end, c.duration, c.start, c.curve, c.zeroCurve);
  EXPECT_EQ(lerp.Value(), 0.0f);  // before the first update
  int stoppedAt = 0;
  for (size_t i = 0; i < c.values.size(); ++i) {
    lerp.UpdateLerp(c.dt);
    EXPECT_NEAR(lerp.Value(), c.values[i], 1e-5f) << "update " << i + 1;
    // Keeps the first update that found the tween stopped; later ones would otherwise replace it.
    if (!lerp.IsLerp() && stoppedAt == 0) stoppedAt = static_cast<int>(i) + 1;
  }
  EXPECT_EQ(stoppedAt, c.stopsAfter);
}

// FromStartValue gains (8 - 4) * 0.25 = 1 per update. A duration of zero or less reaches the end
// on the first update. In the last case the end is 10, so the flag has no effect and half time
// gives 5 * 0.5 = 2.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, FloatLerpCases,
    testing::Values(
        LerpCase{"Straight", 0, 10, 1, nullptr, false, 0.5f, {0, 5, 10, 10}, 4},
        LerpCase{"FromStartValue", 4, 8, 1, nullptr, false, 0.25f, {4, 5, 6, 7, 8, 8}, 6},
        LerpCase{"ZeroDuration", 3, 9, 0, &kRamp, false, 0.5f, {9}, 1},
        LerpCase{"NegativeDuration", 3, 9, -1, &kRamp, true, 0.5f, {9}, 1},
        // The curve multiplies the line: 0.5 * l, and at completion 0.5 * end.
        LerpCase{"CurveMultiplies", 0, 10, 1, &kHalf, false, 0.5f, {0, 2.5f, 5, 5}, 4},
        LerpCase{"ZeroToZeroIgnoresCurve", 0, 0, 1, &kRamp, false, 0.5f, {0, 0, 0, 0}, 4},
        // Curve only: completion evaluates it past the end (1.5 / 1 clamps to 1; the
        // extrapolating one reads 1.5).
        LerpCase{"ZeroCurveOutputsCurve", 0, 0, 1, &kRamp, true, 0.5f, {0, 0.5f, 1, 1}, 4},
        LerpCase{
            "ZeroCurveFinalPastEnd", 0, 0, 1, &kExtrapolated, true, 0.5f, {0, 0.5f, 1, 1.5f}, 4},
        LerpCase{
            "ZeroCurveWithNonZeroEndIsNormal", 0, 10, 1, &kRamp, true, 0.5f, {0, 2.5f, 10, 10}, 4}),
    [](const testing::TestParamInfo<LerpCase>& caseInfo) {
      return std::string(caseInfo.param.name);
    });

// The second update would give 5 if the tween were still running.
TEST(FloatLerp, SetValueStopsAtOnce) {
  FloatLerp lerp;
  lerp.StartLerp(10, 1, 0);
  lerp.UpdateLerp(0.5f);
  lerp.SetValue(3);
  EXPECT_FALSE(lerp.IsLerp());
  lerp.UpdateLerp(0.5f);
  EXPECT_EQ(lerp.Value(), 3.0f);
}

// The curve counts at completion too: 10 * 0.5 = 5, so the ratio is 0.5 although the tween is
// over.
TEST(FloatLerp, ProgressAtCompletion) {
  FloatLerp lerp;
  lerp.StartLerp(10, 1, 0, &kHalf);
  for (int i = 0; i < 4; ++i) lerp.UpdateLerp(0.5f);
  EXPECT_FLOAT_EQ(lerp.Progress(), 0.5f);  // Value / EndValue
  // Ending at 0 has no ratio: reads as done rather than NaN.
  lerp.StartLerp(0, 1, 0, &kRamp, true);
  for (int i = 0; i < 4; ++i) lerp.UpdateLerp(0.5f);
  EXPECT_EQ(lerp.Progress(), 1.0f);
}

// Without an argument, UpdateLerp takes the step from the world's frame time. The first two
// updates write 0 and 0.25 and leave 0.5 elapsed. At time scale 0 the step is 0, so the next two
// both write 0.5.
TEST(FloatLerp, ReadsScaledFrameTimeFromTheWorld) {
  engine::World world;
  world.RunFrame(0.25f);
  FloatLerp lerp;
  lerp.StartLerp(1, 1, 0);
  lerp.UpdateLerp();
  lerp.UpdateLerp();
  EXPECT_FLOAT_EQ(lerp.Value(), 0.25f);
  world.GetTime().SetTimeScale(0);
  world.RunFrame(0.25f);
  lerp.UpdateLerp();
  lerp.UpdateLerp();
  EXPECT_FLOAT_EQ(lerp.Value(), 0.5f);  // paused: elapsed stays where it was
}

// Curves without keys read as 0 and multiply every axis away, yet the tween keeps its normal
// length of four updates and EndValue still reports the requested target.
TEST(Vector3Lerp, UnauthoredCurveDrivesEveryAxisToZero) {
  Vector3Lerp lerp;
  Vector3Lerp::Curve curve;
  lerp.StartLerp({1, 2, 3}, 1, {4, 5, 6}, curve, false);
  for (int i = 0; i < 3; ++i) {
    lerp.UpdateLerp(0.5f);
    EXPECT_EQ(lerp.Value(), engine::Vec3(0));
  }
  EXPECT_TRUE(lerp.IsLerp());
  lerp.UpdateLerp(0.5f);
  EXPECT_FALSE(lerp.IsLerp());
  EXPECT_EQ(lerp.EndValue(), engine::Vec3(1, 2, 3));
}

// At half time the line from 0 to 2 stands at 1, and the Y curve doubles it. SetValue stops all
// axes but leaves EndValue at the old target.
TEST(Vector3Lerp, AxesRunTogetherAndStopTogether) {
  Vector3Lerp lerp;
  Vector3Lerp::Curve curve;
  curve.Y = EaseCurve::Constant(0, 1, 2);
  curve.X = EaseCurve::Constant(0, 1, 1);
  curve.Z = EaseCurve::Constant(0, 1, 1);
  lerp.StartLerp({2, 2, 2}, 1, {0, 0, 0}, curve, false);
  lerp.UpdateLerp(0.5f);
  lerp.UpdateLerp(0.5f);
  EXPECT_EQ(lerp.Value(), engine::Vec3(1, 2, 1));
  lerp.SetValue({7, 8, 9});
  EXPECT_FALSE(lerp.IsLerp());
  EXPECT_EQ(lerp.Value(), engine::Vec3(7, 8, 9));
  EXPECT_EQ(lerp.EndValue(), engine::Vec3(2, 2, 2));
}

// -1 can stand for no call because the values in the table stay within 0 to 10.
struct CountStep {
  enum Op { Add, Set } op;
  int arg;
  int value;     // Value afterwards
  int notified;  // value passed to ChangeValue, or -1 for none
};

struct CountCase {
  const char* name;
  bool clampOverCall;
  std::vector<CountStep> steps;
};

void PrintTo(const CountCase& c, std::ostream* os) {
  *os << c.name;
}

class IntValueCountCases : public testing::TestWithParam<CountCase> {};

TEST_P(IntValueCountCases, ClampsAndNotifies) {
  const CountCase& c = GetParam();
  IntValueCount count;
  // Value and range are set before the listener is added, so `calls` holds only what the steps
  // cause.
  count.SetValue(5);
  count.IdoClamp(0, 10, c.clampOverCall);
  std::vector<int> calls;
  count.ChangeValue.Add([&](int v) { calls.push_back(v); });
  for (size_t i = 0; i < c.steps.size(); ++i) {
    const CountStep& s = c.steps[i];
    calls.clear();
    if (s.op == CountStep::Add) {
      count.AddValue(s.arg);
    } else {
      count.SetValue(s.arg);
    }
    EXPECT_EQ(count.Value(), s.value) << "step " << i;
    EXPECT_EQ(calls, s.notified < 0 ? std::vector<int>{} : std::vector<int>{s.notified})
        << "step " << i;
  }
}

// From 5, adding 10 is cut from 15 to 10 and announced. Adding 1 more is cut back to 10: the first
// case stays silent as nothing changed, while the second announces 10 again.
INSTANTIATE_TEST_SUITE_P(Cases, IntValueCountCases,
                         testing::Values(CountCase{"NotifiesOnceAtTheLimit",
                                                   false,
                                                   {{CountStep::Add, 10, 10, 10},
                                                    {CountStep::Add, 1, 10, -1},
                                                    {CountStep::Set, 7, 7, 7},
                                                    {CountStep::Add, -20, 0, 0},
                                                    {CountStep::Add, -1, 0, -1}}},
                                         CountCase{"OverCallNotifiesEveryChange",
                                                   true,
                                                   {{CountStep::Add, 10, 10, 10},
                                                    {CountStep::Add, 1, 10, 10},
                                                    {CountStep::Set, 7, 7, 7}}}),
                         [](const testing::TestParamInfo<CountCase>& caseInfo) {
                           return std::string(caseInfo.param.name);
                         });

// Narrowing the range cuts 50 to 10 without a call and leaves BeforeValue at the 0 from before
// InitValue. DontDoClamp keeps the cut value and sets Max back to 0. The second call comes from
// AddValue.
TEST(IntValueCount, ClampRangeChangesAreSilent) {
  IntValueCount count;
  int calls = 0;
  count.ChangeValue.Add([&](int) { ++calls; });
  count.InitValue(50);
  EXPECT_EQ(calls, 1);
  count.IdoClamp(0, 10, false);
  EXPECT_EQ(count.Value(), 10);
  EXPECT_EQ(count.BeforeValue(), 0);
  count.DontDoClamp();
  EXPECT_EQ(count.Value(), 10);
  EXPECT_EQ(count.Max(), 0);
  count.AddValue(100);  // no clamp any more
  EXPECT_EQ(count.Value(), 110);
  EXPECT_EQ(count.BeforeValue(), 10);
  EXPECT_EQ(calls, 2);
}

// The true sum, 2147484000, is above the largest int, and signed overflow is undefined in C++; the
// value stops at the limit instead.
TEST(IntValueCount, AddSaturatesInsteadOfWrapping) {
  IntValueCount count;
  count.SetValue(2147483000);
  count.AddValue(1000);
  EXPECT_EQ(count.Value(), 2147483647);
}

}  // namespace
