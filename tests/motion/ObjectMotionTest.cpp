/*
 * Runs the motion components in a small simulated world and checks the pose they leave on their
 * object's transform. A test builds its component through Make, steps the world with Frame and
 * compares local position, angles or scale. Popup, tilt and scaler tweens show their start pose on
 * the first frame, so a one-second tween takes frames at 0, 0.25, 0.5, 0.75 and 1 plus one that
 * ends it. The repeating sequence and the rotation already advance on their first frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/EaseCurve.h"
#include "engine/core/World.h"
#include "motion/AngleMath.h"
#include "motion/ObjectPopup.h"
#include "motion/ObjectRot.h"
#include "motion/ObjectTilt.h"
#include "motion/RepetitiveAffectedObjectTransform.h"
#include "motion/ScalePunch.h"
#include "motion/Scaler.h"

namespace {
using engine::EaseCurve;
using engine::Vec3;

// A quarter has an exact binary form, so four steps add up to exactly 1 and the frame counts below
// don't depend on rounding.
constexpr float kDt = 0.25f;

void ExpectVec(const Vec3& actual, const Vec3& expected, float tol = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

class MotionTest : public testing::Test {
 protected:
  // Adds T to a new object inside a build scope so `author` can set fields before Awake.
  template <typename T, typename Fn>
  T* Make(Fn author, const Vec3& localPos = Vec3(0)) {
    // The scope ends when Make returns, so Awake has run by then and a test can read the starting
    // pose before any frame.
    engine::BuildScope scope(world);
    engine::SceneObject* o = world.CreateObject("Moving");
    o->GetTransform().SetLocalPosition(localPos);
    T* t = o->AddComponent<T>();
    author(*o, *t);
    return t;
  }
  void Frame() { world.RunFrame(kDt); }

  engine::World world;
};

// Rises from 1 to `peak` at half time and comes back; flat outside.
EaseCurve Bump(float rest, float peak) {
  // Each key gives time, value and two slopes; zero slopes make the curve level at its ends and
  // its peak. `rest` is 1 for a scale and 0 for an offset.
  return EaseCurve({{0, rest, 0, 0}, {0.5f, peak, 0, 0}, {1, rest, 0, 0}});
}

// No start or stop position is set, so the height of the hop comes straight from the position
// curve.
TEST_F(MotionTest, PopupSwellsHopsAndLands) {
  ObjectPopup* pop = Make<ObjectPopup>([](engine::SceneObject&, ObjectPopup& p) {
    p._scaleCurve.X = p._scaleCurve.Y = p._scaleCurve.Z = Bump(1, 1.3f);
    p._posCurve.Y = Bump(0, 0.5f);
    p._time = 1;
    p._isPopup = true;  // plays on creation, like a template flag
  });
  engine::Transform& t = pop->GetTransform();
  float maxY = 0, maxScale = 0;
  int frames = 0;
  // The cap turns a popup that never ends into a failed count instead of an endless loop.
  while (pop->IsPopup() && frames < 20) {
    Frame();
    ++frames;
    maxY = std::max(maxY, t.LocalPosition().y);
    maxScale = std::max(maxScale, t.LocalScale().x);
  }
  EXPECT_EQ(frames, 6);  // 0, .25, .5, .75, 1 and the completing frame
  EXPECT_NEAR(maxY, 0.5f, 1e-5f);
  EXPECT_NEAR(maxScale, 1.3f, 1e-5f);
  ExpectVec(t.LocalPosition(), Vec3(0));
  ExpectVec(t.LocalScale(), Vec3(1));
}

TEST_F(MotionTest, PopupStopKeepsTheIntermediatePose) {
  ObjectPopup* pop = Make<ObjectPopup>([](engine::SceneObject&, ObjectPopup& p) {
    // A constant 1 leaves the line from 0 to 4 as it is, so half time gives 4 * 0.5 = 2.
    p._posCurve.X = EaseCurve::Constant(0, 1, 1);
    p._stopTransData.Pos = Vec3(4, 0, 0);
    p._time = 1;
  });
  pop->Init();
  pop->StartPopup();
  Frame();
  Frame();
  Frame();  // x = 2
  pop->StopPopup();
  EXPECT_FALSE(pop->IsPopup());
  // A popup still running would move on to x = 3 in this frame.
  Frame();
  EXPECT_NEAR(pop->GetTransform().LocalPosition().x, 2.0f, 1e-5f);
  pop->ResetPopup();
  ExpectVec(pop->GetTransform().LocalPosition(), Vec3(0));
}

// With the flag set, Init copies the object's own pose into the start data and brings the angles
// near zero: 350 - 360 = -10.
TEST_F(MotionTest, PopupInitCapturesTheCurrentPose) {
  ObjectPopup* pop = Make<ObjectPopup>(
      [](engine::SceneObject& o, ObjectPopup& p) {
        o.GetTransform().SetLocalEulerAngles(Vec3(0, 350, 0));
        p._isCurrentTransToStartTransData = true;
      },
      Vec3(1, 2, 3));
  pop->Init();
  ExpectVec(pop->StartTransData().Pos, Vec3(1, 2, 3));
  ExpectVec(pop->StartTransData().Rot, Vec3(0, -10, 0));
}

// Read as -10, the 350 degrees are halfway home at -5; blending the raw 350 down to 0 would pass
// 175 instead.
TEST_F(MotionTest, TiltReturnTakesTheShortWay) {
  ObjectTilt* tilt = Make<ObjectTilt>([](engine::SceneObject& o, ObjectTilt& t) {
    t.m_TiltTime = 1;
    o.GetTransform().SetLocalEulerAngles(Vec3(350, 0, 10));
  });
  tilt->ReturnTilt();
  Frame();
  Frame();
  Frame();  // half time
  ExpectVec(motion::WrapAngles180(tilt->GetTransform().LocalEulerAngles()), Vec3(-5, 0, 5), 1e-3f);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_FALSE(tilt->IsTilting());
  ExpectVec(motion::WrapAngles180(tilt->GetTransform().LocalEulerAngles()), Vec3(0), 1e-3f);
}

TEST_F(MotionTest, ForceTiltAbandonsTheTiltInProgress) {
  ObjectTilt* tilt = Make<ObjectTilt>([](engine::SceneObject&, ObjectTilt& t) {
    t.m_TiltAngle = 20;
    t.m_TiltTime = 1;
  });
  tilt->StartTilt(Vec3(0, 0, 1));
  Frame();
  Frame();
  EXPECT_TRUE(tilt->IsTilting());
  tilt->ForceTilt(Vec3(0, 0, -1));
  EXPECT_FALSE(tilt->IsTilting());
  // Six frames cover a whole one-second tilt, so a tween left running would have pulled the angle
  // away from -20 by now.
  for (int i = 0; i < 6; ++i) Frame();
  ExpectVec(motion::WrapAngles180(tilt->GetTransform().LocalEulerAngles()), Vec3(0, 0, -20), 1e-3f);
}

using Affected = RepetitiveAffectedObjectTransform::Affected;
using ValueData = RepetitiveAffectedObjectTransform::ValueData;

struct SequenceCase {
  const char* name;
  bool loop;
  std::vector<float> xPerFrame;
  bool activeAtEnd;
};

// Makes failure messages show the case name; googletest would otherwise print the bytes of the
// struct.
void PrintTo(const SequenceCase& c, std::ostream* os) {
  *os << c.name;
}

class SequenceCases : public MotionTest, public testing::WithParamInterface<SequenceCase> {};

// An entry's value is its target, and the blend starts from the entry before it, wrapping round.
// Frame 1 gives 3 + (1 - 3) * 0.25 = 2.5 and frame 4 arrives at 1. Frame 5 goes to the change of
// entry, so 1 shows twice before the climb back to 3.
TEST_P(SequenceCases, BlendsEntryToEntry) {
  const SequenceCase& c = GetParam();
  auto* seq = Make<RepetitiveAffectedObjectTransform>(
      [&](engine::SceneObject&, RepetitiveAffectedObjectTransform& r) {
        r.m_Affected = Affected::Pos;
        r.m_IsLoop = c.loop;
        r.m_ActiveOnAwake = true;
        r.m_ValueDataList = {ValueData{Vec3(1, 0, 0), EaseCurve::Linear(0, 0, 1, 1)},
                             ValueData{Vec3(3, 0, 0), EaseCurve::Linear(0, 0, 1, 1)}};
      });
  // Starting at A with ratio 0: from B's value.
  EXPECT_FLOAT_EQ(seq->GetTransform().LocalPosition().x, 3.0f);
  for (size_t i = 0; i < c.xPerFrame.size(); ++i) {
    Frame();
    EXPECT_NEAR(seq->GetTransform().LocalPosition().x, c.xPerFrame[i], 1e-5f) << "frame " << i;
  }
  EXPECT_EQ(seq->IsActive(), c.activeAtEnd);
}

// Both entries have played after ten frames. The looping case then leaves 3 for 2.5 again; the
// other stays at 3 and is no longer active.
INSTANTIATE_TEST_SUITE_P(
    Cases, SequenceCases,
    testing::Values(
        SequenceCase{"Loop", true, {2.5f, 2, 1.5f, 1, 1, 1.5f, 2, 2.5f, 3, 3, 2.5f, 2}, true},
        SequenceCase{"Once", false, {2.5f, 2, 1.5f, 1, 1, 1.5f, 2, 2.5f, 3, 3, 3, 3}, false}),
    [](const testing::TestParamInfo<SequenceCase>& caseInfo) {
      return std::string(caseInfo.param.name);
    });

// The third initializer marks the starting entry. Its curve lasts 2 seconds, so ratio 0.5 reads it
// at time 1, where it gives 0.5. m_ActiveOnAwake isn't set, so the pose is applied but doesn't
// move on.
TEST_F(MotionTest, SequenceStartsAtTheMarkedEntryPartWay) {
  auto* seq = Make<RepetitiveAffectedObjectTransform>(
      [](engine::SceneObject&, RepetitiveAffectedObjectTransform& r) {
        r.m_Affected = Affected::Scale;
        r.m_StartingDataProgressRatio = 0.5f;
        r.m_ValueDataList = {ValueData{Vec3(1), EaseCurve::Linear(0, 0, 2, 1)},
                             ValueData{Vec3(3), EaseCurve::Linear(0, 0, 2, 1), true}};
      });
  EXPECT_EQ(seq->StartingDataIndex(), 1);
  ExpectVec(seq->GetTransform().LocalScale(), Vec3(2));  // halfway from A (1) to B (3)
  EXPECT_FALSE(seq->IsActive());
  Frame();
  ExpectVec(seq->GetTransform().LocalScale(), Vec3(2));  // paused
}

// A curve without keys has no length, so its entry lasts a single frame.
TEST_F(MotionTest, SequenceSegmentWithoutKeysMovesOnNextFrame) {
  auto* seq = Make<RepetitiveAffectedObjectTransform>(
      [](engine::SceneObject&, RepetitiveAffectedObjectTransform& r) {
        r.m_ActiveOnAwake = true;
        r.m_IsLoop = true;
        r.m_ValueDataList = {ValueData{Vec3(5, 0, 0), EaseCurve()},
                             ValueData{Vec3(9, 0, 0), EaseCurve::Linear(0, 0, 1, 1)}};
      });
  Frame();
  EXPECT_EQ(seq->Index(), 0);
  Frame();
  EXPECT_EQ(seq->Index(), 1);
}

// An empty list has no entry to start from, so even an active sequence must leave the authored
// position alone.
TEST_F(MotionTest, SequenceWithoutEntriesDoesNothing) {
  auto* seq = Make<RepetitiveAffectedObjectTransform>(
      [](engine::SceneObject&, RepetitiveAffectedObjectTransform& r) { r.m_ActiveOnAwake = true; },
      Vec3(1, 2, 3));
  Frame();
  ExpectVec(seq->GetTransform().LocalPosition(), Vec3(1, 2, 3));
}

// A frame run with an empty list must not settle the state for good. After the first fill x is 1 +
// (3 - 1) * 0.25 = 1.5. Once the list shrinks, index 1 no longer exists, and the blend runs from
// the current 1.5 toward 5.
TEST_F(MotionTest, SequenceAuthoredAfterCreationStartsOverFromItsStartingEntry) {
  auto* seq = Make<RepetitiveAffectedObjectTransform>(
      [](engine::SceneObject&, RepetitiveAffectedObjectTransform& r) { r.m_ActiveOnAwake = true; });
  Frame();
  // Filled in once the component exists: plays from the marked entry B, blending from A.
  seq->m_ValueDataList = {ValueData{Vec3(1, 0, 0), EaseCurve::Linear(0, 0, 1, 1)},
                          ValueData{Vec3(3, 0, 0), EaseCurve::Linear(0, 0, 1, 1), true}};
  Frame();
  EXPECT_EQ(seq->Index(), 1);
  EXPECT_NEAR(seq->GetTransform().LocalPosition().x, 1.5f, 1e-5f);
  // Shrunk under the current entry: starts over from the one entry left, where it stands.
  seq->m_ValueDataList = {ValueData{Vec3(5, 0, 0), EaseCurve::Linear(0, 0, 1, 1)}};
  Frame();
  EXPECT_EQ(seq->Index(), 0);
  EXPECT_NEAR(seq->GetTransform().LocalPosition().x, 1.5f + 3.5f * 0.25f, 1e-5f);
}

// The result lies in [-180, 180): 180 itself comes out as -180, while -190 gains 360 and becomes
// 170.
TEST(RepetitiveAffectedObjectTransform, NormalizesAnglesInto180) {
  const std::pair<float, float> cases[] = {{350, -10},   {10, 10},    {180, -180},
                                           {-180, -180}, {540, -180}, {-190, 170}};
  for (auto [in, out] : cases)
    EXPECT_FLOAT_EQ(RepetitiveAffectedObjectTransform::GetNormalizedAngle180(in), out) << in;
}

// Four frames at 90 degrees a second turn 22.5 degrees each, which carries (1, 0, 0) around Y to
// (0, 0, -1). If the axis length of 2 scaled the speed, the object would end at (-1, 0, 0).
TEST_F(MotionTest, RotSpinsAboutThePivot) {
  engine::SceneObject* pivot = world.CreateObject("Pivot");
  ObjectRot* rot = Make<ObjectRot>(
      [&](engine::SceneObject&, ObjectRot& r) {
        r.m_RotSpeed = 90;
        r.m_Center = pivot;
      },
      Vec3(1, 0, 0));
  rot->StartRot(Vec3(0, 2, 0));  // only the direction counts
  for (int i = 0; i < 4; ++i) Frame();
  ExpectVec(rot->GetTransform().LocalPosition(), Vec3(0, 0, -1));
  EXPECT_NEAR(rot->GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
  rot->ResetRot();
  EXPECT_FALSE(rot->IsRot());
  ExpectVec(rot->GetTransform().LocalPosition(), Vec3(1, 0, 0));
  ExpectVec(rot->GetTransform().LocalEulerAngles(), Vec3(0));
}

// A zero vector has no direction, and normalizing it by its length would put NaN into the
// position.
TEST_F(MotionTest, RotWithZeroAxisStaysPut) {
  ObjectRot* rot =
      Make<ObjectRot>([](engine::SceneObject&, ObjectRot& r) { r.m_RotSpeed = 90; }, Vec3(1, 0, 0));
  rot->StartRot(Vec3(0));
  Frame();
  ExpectVec(rot->GetTransform().LocalPosition(), Vec3(1, 0, 0));
}

// Without the limit, the target 0.5 would bring the scale from 2 down to 1. The limit holds it at
// 2, yet the tween still takes its full six frames.
TEST_F(MotionTest, ScalerNeverShrinksBelowRestWhileTweening) {
  Scaler* s = Make<Scaler>([](engine::SceneObject& o, Scaler& sc) {
    o.GetTransform().SetLocalScale(Vec3(2));
    sc._curve = EaseCurve::Constant(0, 1, 1);
  });
  s->StartScaleing(0.5f, 1);
  int frames = 0;
  while (s->IsScaling() && frames < 20) {
    Frame();
    ++frames;
    ExpectVec(s->GetTransform().LocalScale(), Vec3(2));
  }
  EXPECT_EQ(frames, 6);
}

// Magnifications multiply the authored scale of 2. Halfway from 1.5 to 2.5 is 2, which makes a
// scale of 4.
TEST_F(MotionTest, ScalerGrowsFromRestAndSetScaleHolds) {
  Scaler* s = Make<Scaler>([](engine::SceneObject& o, Scaler& sc) {
    o.GetTransform().SetLocalScale(Vec3(2));
    sc._defaultMagnification = 1.5f;
  });
  ExpectVec(s->GetTransform().LocalScale(), Vec3(3));  // resting magnification applied
  s->StartScaleing(2.5f, 1);
  Frame();
  Frame();
  Frame();  // magnification 2
  ExpectVec(s->GetTransform().LocalScale(), Vec3(4));
  s->SetScale(0.5f);  // below rest, not limited
  ExpectVec(s->GetTransform().LocalScale(), Vec3(1));
  // SetScale also ends the tween; a running one would overwrite the scale in this frame.
  Frame();
  EXPECT_FALSE(s->IsScaling());
  ExpectVec(s->GetTransform().LocalScale(), Vec3(1));
  s->ResetScale();
  ExpectVec(s->GetTransform().LocalScale(), Vec3(3));
}

// At elapsed 0 the result is `from` itself, so a punch begins without a step. At or past the end
// it is 1 whatever `from` and `bump` were, and a duration of 0 counts as ended.
TEST(ScalePunchCurve, StartsWhereAskedAndEndsExactlyAtRest) {
  struct Case {
    float from, bump, elapsed, time, expected;
  } cases[] = {
      {0.9f, 0.2f, 0.0f, 0.35f, 0.9f},  // the old size first
      {0.9f, 0.2f, 0.35f, 0.35f, 1.0f},
      {1.1f, 0.0f, 0.5f, 0.35f, 1.0f},  // past the end
      {0.5f, 0.3f, 0.1f, 0.0f, 1.0f},   // no time: no punch
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ScalePunch::Magnification(c.from, c.bump, c.elapsed, c.time), c.expected, 1e-5f)
        << c.from << " " << c.bump << " at " << c.elapsed << " of " << c.time;
}

// A punch lasts 0.4 s, or 24 frames of 1/60 s, so the loop of 12 frames stops halfway through it.
TEST_F(MotionTest, AScalePunchSwellsSettlesAndNeverJumpsWhenPunchedAgain) {
  auto* punch = Make<ScalePunch>([](engine::SceneObject& o, ScalePunch& p) {
    o.GetTransform().SetLocalScale(Vec3(2));
    p.m_Time = 0.4f;
  });
  world.RunFrame(1 / 60.f);
  const auto scale = [&] { return punch->GetTransform().LocalScale().x; };
  // Growing from 0.9 of the new size with a swell: it passes the new size, then settles.
  punch->Punch(0.9f, 0.2f);
  // `last` begins at 1.8, the size the punch starts from, so the limit of 0.2 per frame covers the
  // first frame too.
  float largest = 0, last = 2 * 0.9f;
  for (int i = 0; i < 12; ++i) {
    world.RunFrame(1 / 60.f);
    EXPECT_LT(std::abs(scale() - last), 0.2f) << "frame " << i;
    last = scale();
    largest = std::max(largest, last);
  }
  EXPECT_GT(largest, 2.1f);
  // Again mid-way: it goes on from the size it has, not from the rest.
  punch->Punch(1.0f, 0.1f);
  world.RunFrame(1 / 60.f);
  EXPECT_LT(std::abs(scale() - last), 0.2f);
  world.RunSeconds(0.5f);
  EXPECT_FALSE(punch->IsPlaying());
  ExpectVec(punch->GetTransform().LocalScale(), Vec3(2));
}

}  // namespace
