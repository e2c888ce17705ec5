/*
 * Checks how a curve built from keys answers for a time, how adding keys moves its ends, and how
 * it reads and writes JSON. The evaluation cases sit in one table and go through a single
 * parameterised body, so a new case is one more row. The JSON tests evaluate what they read as
 * well as looking at the keys, and run a curve through ToJson and FromJson again.
 */
#include "engine/anim/EaseCurve.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>

namespace {
using engine::EaseCurve;
using engine::EaseKey;

struct CurveCase {
  const char* name;
  EaseCurve curve;
  float t;
  float expected;
};

class EaseCurveEvaluate : public testing::TestWithParam<CurveCase> {};

TEST_P(EaseCurveEvaluate, GivesValue) {
  const CurveCase& c = GetParam();
  EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << c.name;
}

// The 2 s tangent case sits at s = 0.25: the values give 2 * 0.15625 = 0.3125 and the slopes,
// scaled by the segment length to 2, add 0.1875, which makes 0.5. Unscaled slopes would give
// 0.40625. A NaN time yields the first key's value.
INSTANTIATE_TEST_SUITE_P(
    Cases, EaseCurveEvaluate,
    testing::Values(
        CurveCase{"empty", EaseCurve(), 0.5f, 0.0f},
        CurveCase{"single key before", EaseCurve({{1, 7, 0, 0}}), 0.0f, 7.0f},
        CurveCase{"single key after", EaseCurve({{1, 7, 0, 0}}), 3.0f, 7.0f},
        CurveCase{"constant inside", EaseCurve::Constant(0, 2, 4), 1.3f, 4.0f},
        CurveCase{"linear start", EaseCurve::Linear(1, 10, 3, 20), 1.0f, 10.0f},
        CurveCase{"linear middle", EaseCurve::Linear(1, 10, 3, 20), 2.0f, 15.0f},
        CurveCase{"linear quarter", EaseCurve::Linear(1, 10, 3, 20), 1.5f, 12.5f},
        CurveCase{"linear end", EaseCurve::Linear(1, 10, 3, 20), 3.0f, 20.0f},
        CurveCase{"clamped before", EaseCurve::Linear(1, 10, 3, 20), -5.0f, 10.0f},
        CurveCase{"clamped after", EaseCurve::Linear(1, 10, 3, 20), 99.0f, 20.0f},
        // Hermite with zero tangents at s = 0.25: 3s^2 - 2s^3 = 0.15625.
        CurveCase{"ease quarter", EaseCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        CurveCase{"ease middle", EaseCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        // Tangents are per second: a 2 s segment with slope 1 at both ends is a straight line.
        CurveCase{"tangents scale with segment", EaseCurve({{0, 0, 1, 1}, {2, 2, 1, 1}}), 0.5f,
                  0.5f},
        CurveCase{"second segment", EaseCurve({{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 3, 0, 0}}), 1.5f,
                  2.0f},
        CurveCase{"keys sorted on build", EaseCurve({{2, 20, 10, 10}, {0, 0, 10, 10}}), 1.0f,
                  10.0f},
        CurveCase{"stepped key holds",
                  EaseCurve({{0, 1, 0, std::numeric_limits<float>::infinity()}, {1, 5, 0, 0}}),
                  0.9f, 1.0f},
        CurveCase{"nan time", EaseCurve::Linear(0, 3, 1, 4), std::nanf(""), 3.0f}));

TEST(EaseCurve, EndTimeIsLastKeyTime) {
  EXPECT_EQ(EaseCurve().EndTime(), 0.0f);
  EaseCurve c = EaseCurve::Linear(0.5f, 0, 1.75f, 1);
  EXPECT_EQ(c.EndTime(), 1.75f);
  c.AddKey(0.25f, 3);
  EXPECT_EQ(c.EndTime(), 1.75f);
  EXPECT_EQ(c.StartTime(), 0.25f);
  // AddKey returns the new key's index: three keys already lie before 4.0, so it is 3.
  EXPECT_EQ(c.AddKey(4.0f, 2), 3);
  EXPECT_EQ(c.EndTime(), 4.0f);
}

TEST(EaseCurve, KeyAtSameTimeJumps) {
  // Two keys at one time: left of it the first, at and after it the second.
  EaseCurve c({{0, 0, 0, 0}, {1, 1, 0, 0}, {1, 5, 0, 0}, {2, 5, 0, 0}});
  EXPECT_NEAR(c.Evaluate(0.999f), 1.0f, 1e-3f);
  EXPECT_EQ(c.Evaluate(1.0f), 5.0f);
  EXPECT_EQ(c.Evaluate(1.5f), 5.0f);
}

}  // namespace

namespace {

TEST(EaseCurveJson, ReadsBothKeyShapes) {
  const auto j = nlohmann::json::parse(
      R"([[1, 10, 5, 5], {"time": 0, "value": 5, "outTangent": 5}, [3, 20]])");
  engine::EaseCurve c;
  std::string error;
  ASSERT_TRUE(engine::EaseCurve::FromJson(j, c, &error)) << error;
  ASSERT_EQ(c.Length(), 3);
  EXPECT_EQ(c.Keys()[0].time, 0.0f);  // sorted
  // After sorting, the first segment runs from 5 to 10 over one second with slope 5 at both ends,
  // a straight line, so halfway is 7.5.
  EXPECT_NEAR(c.Evaluate(0.5f), 7.5f, 1e-5f);
  EXPECT_EQ(c.EndTime(), 3.0f);

  engine::EaseCurve back;
  ASSERT_TRUE(engine::EaseCurve::FromJson(c.ToJson(), back));
  EXPECT_NEAR(back.Evaluate(2.2f), c.Evaluate(2.2f), 1e-6f);
}

TEST(EaseCurveJson, RejectsMalformedCurvesAndKeepsTheOld) {
  // The sixth text has a good key before the bad one, so a reader that filled the curve as it went
  // would be caught by the length check below. 1e300 is valid JSON but too large for a float.
  const char* bad[] = {R"({"time": 0})",    R"([[0]])",       R"([[0, 1, 2]])", R"([["a", 1]])",
                       R"([{"value": 1}])", R"([[0, 1], 7])", R"([[1e300, 1]])"};
  for (const char* text : bad) {
    engine::EaseCurve c = engine::EaseCurve::Linear(0, 1, 1, 2);
    std::string error;
    EXPECT_FALSE(engine::EaseCurve::FromJson(nlohmann::json::parse(text), c, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
    EXPECT_EQ(c.Length(), 2) << text;
  }
}

}  // namespace
