/*
 * Checks how placements pass down a transform hierarchy and how changes higher up are noticed
 * below. Each test builds small parent and child chains in a fresh world, changes them through the
 * setters, and reads back world or local values, sibling order, versions or move notices. Expected
 * numbers assume a left-handed world with angles in degrees. Most placements are compared with a
 * tolerance, as they pass through float rotations.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace {
using engine::Vec3;

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
 protected:
  engine::World world;
  // The world owns the object, so the reference is good only while that object lives. Without a
  // parent the transform is a root.
  engine::Transform& Make(const char* name, engine::Transform* parent = nullptr) {
    return world.CreateObject(name, parent)->GetTransform();
  }
};

TEST_F(TransformTest, ChildWorldPlacementFollowsParent) {
  auto& p = Make("p");
  auto& c = Make("c", &p);
  c.SetLocalPosition({1, 0, 0});
  p.SetPosition({0, 0, 10});
  // The child's local (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 0, -2) and moved by (0, 0,
  // 10), giving (0, 0, 8).
  p.SetEulerAngles({0, 90, 0});
  p.SetLocalScale({2, 2, 2});
  // Yaw 90 turns +x toward -z in a left-handed world.
  ExpectNear(c.Position(), {0, 0, 8});
  ExpectNear(c.LossyScale(), {2, 2, 2});
  ExpectNear(c.InverseTransformPoint(c.Position()), {0, 0, 0});
}

TEST_F(TransformTest, EulerAnglesRoundTripInZeroTo360) {
  struct Case {
    Vec3 in, out;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},     {{10, 20, 30}, {10, 20, 30}}, {{-10, 0, 0}, {350, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}}, {{0, 0, 370}, {0, 0, 10}},    {{45, 135, 300}, {45, 135, 300}},
  };
  for (const auto& c : cases) {
    auto& t = Make("t");
    t.SetEulerAngles(c.in);
    // The angles are worked out again from the rotation, so the tolerance is wider, a hundredth of
    // a degree.
    ExpectNear(t.EulerAngles(), c.out, 1e-2f);
  }
}

// Each case would fail in the reverse order. With yaw first, forward turns to +x, where a pitch
// about x leaves it, giving (1, 0, 0) and not (0, -1, 0).
TEST_F(TransformTest, EulerOrderIsZThenXThenY) {
  auto& t = Make("t");
  t.SetEulerAngles({90, 90, 0});
  // Pitch 90 points forward down; then yaw 90 keeps it pointing down.
  ExpectNear(t.Forward(), {0, -1, 0});
  t.SetEulerAngles({0, 90, 90});
  // Roll 90 tips up toward -x; yaw 90 then turns -x into +z.
  ExpectNear(t.Up(), {0, 0, 1});
}

TEST_F(TransformTest, ReparentKeepsWorldOrLocalPlacement) {
  auto& a = Make("a");
  auto& b = Make("b");
  auto& c = Make("c");
  a.SetPosition({5, 0, 0});
  c.SetPosition({1, 1, 1});
  // Keeping the world place means a new local one: (1, 1, 1) less the parent's (5, 0, 0) is (-4,
  // 1, 1).
  c.SetParent(&a, true);
  ExpectNear(c.Position(), {1, 1, 1});
  ExpectNear(c.LocalPosition(), {-4, 1, 1});
  // Keeps the local values instead; b sits at the origin, so the world position becomes the same
  // (-4, 1, 1).
  c.SetParent(&b, false);
  ExpectNear(c.LocalPosition(), {-4, 1, 1});
  ExpectNear(c.Position(), {-4, 1, 1});
}

TEST_F(TransformTest, SiblingOrderAndCycleGuard) {
  auto& p = Make("p");
  auto& a = Make("a", &p);
  auto& b = Make("b", &p);
  auto& c = Make("c", &p);
  // The order becomes c, a, b; moving a to the end then makes it c, b, a, which puts b at index 1.
  c.SetAsFirstSibling();
  EXPECT_EQ(p.GetChild(0), &c);
  EXPECT_EQ(a.SiblingIndex(), 1);
  a.SetAsLastSibling();
  EXPECT_EQ(p.GetChild(2), &a);
  EXPECT_EQ(b.SiblingIndex(), 1);
  p.SetParent(&a);  // would be a cycle: refused
  EXPECT_EQ(p.Parent(), nullptr);
}

// The child's own local values do not change, yet its version must grow, or anyone comparing
// versions would keep a stale world placement.
TEST_F(TransformTest, ParentMoveBumpsChildVersion) {
  auto& p = Make("p");
  auto& c = Make("c", &p);
  const auto v = c.Version();
  p.SetPosition({1, 2, 3});
  EXPECT_GT(c.Version(), v);
}

// A move walks down only to children looked at since they last moved; whichever way a grandchild
// was looked at, the next move above it must still reach it.
TEST_F(TransformTest, AMoveReachesAGrandchildHoweverItWasLastLookedAt) {
  struct Listener : engine::Transform::MoveListener {
    int heard = 0;
    void TransformMoved(engine::Transform& t) override {
      ++heard;
      // A mark of 0 holds back further notices until it is set to -1 again. That is why the three
      // moves after Follow are heard only once.
      t.SetMovedMark(0);
    }
  };
  enum class Look { Version, Position, MoveMark };
  for (const Look look : {Look::Version, Look::Position, Look::MoveMark}) {
    SCOPED_TRACE(static_cast<int>(look));
    auto& root = Make("root");
    auto& mid = Make("mid", &root);
    auto& leaf = Make("leaf", &mid);
    Listener listener;
    leaf.Follow(&listener);
    leaf.SetLocalPosition({1, 0, 0});
    root.SetPosition({0, 0, 1});  // twice before anyone looks
    root.SetPosition({0, 0, 2});
    EXPECT_EQ(listener.heard, 1);
    uint64_t seen = 0;
    if (look == Look::Version) seen = leaf.Version();
    if (look == Look::Position) ExpectNear(leaf.Position(), {1, 0, 2});
    if (look == Look::MoveMark) leaf.SetMovedMark(-1);
    root.SetPosition({0, 0, 3});
    if (look == Look::Version) {
      EXPECT_NE(leaf.Version(), seen);
    }
    if (look == Look::Position) {
      ExpectNear(leaf.Position(), {1, 0, 3});
    }
    // Only the pass that reset the mark hears the latest move; reading a version or position does
    // not bring the notices back.
    EXPECT_EQ(listener.heard, look == Look::MoveMark ? 2 : 1);
    mid.SetLocalPosition({0, 1, 0});
    ExpectNear(leaf.Position(), {1, 1, 3});
    // The listener ends with this pass of the loop while the leaf lives on in the world, so it
    // must be detached first.
    leaf.Unfollow();
  }
}

// The parent is moved, turned and scaled so that local values differ from the world values passed
// in; under an untouched parent, storing world values as local ones would go unnoticed.
TEST_F(TransformTest, SetPositionAndRotationMatchesTheTwoSetters) {
  auto& p = Make("p");
  auto& a = Make("a", &p);
  auto& b = Make("b", &p);
  p.SetPosition({1, 2, 3});
  p.SetEulerAngles({10, 20, 30});
  p.SetLocalScale({2, 2, 2});
  const engine::Quat q = engine::QuatFromEuler({5, 60, -15});
  a.SetPositionAndRotation({4, 5, 6}, q);
  b.SetPosition({4, 5, 6});
  b.SetRotation(q);
  EXPECT_EQ(a.LocalPosition(), b.LocalPosition());
  EXPECT_EQ(a.LocalRotation(), b.LocalRotation());
  EXPECT_EQ(a.LocalToWorld(), b.LocalToWorld());
}

}  // namespace
