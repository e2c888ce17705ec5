/*
 * Checks how a transform derives its world placement from its own local values and its parent's,
 * and what reparenting and reordering do to it. Each test builds a small tree in a fresh world
 * through the fixture and changes it with setters. Placements are compared within a tolerance;
 * order, parents and versions are compared exactly.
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
  engine::Transform& Make(const char* name, engine::Transform* parent = nullptr) {
    return world.CreateObject(name, parent)->GetTransform();
  }
};

// The offset is scaled, turned, then moved: (1, 0, 0) doubles to (2, 0, 0), yaw makes it (0, 0,
// -2), and the parent's position brings it to (0, 0, 8).
TEST_F(TransformTest, ChildWorldPlacementFollowsParent) {
  auto& p = Make("p");
  auto& c = Make("c", &p);
  c.SetLocalPosition({1, 0, 0});
  p.SetPosition({0, 0, 10});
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
    ExpectNear(t.EulerAngles(), c.out, 1e-2f);
  }
}

// The angles are picked so that order shows: with yaw before pitch about the same fixed axes,
// forward would end at (1, 0, 0) instead.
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
  // Keeping the world position under `a` makes the local x 1 - 5 = -4. The later move to `b` keeps
  // those local values, and as `b` sits at the origin they become the world position.
  c.SetParent(&a, true);
  ExpectNear(c.Position(), {1, 1, 1});
  ExpectNear(c.LocalPosition(), {-4, 1, 1});
  c.SetParent(&b, false);
  ExpectNear(c.LocalPosition(), {-4, 1, 1});
  ExpectNear(c.Position(), {-4, 1, 1});
}

TEST_F(TransformTest, SiblingOrderAndCycleGuard) {
  auto& p = Make("p");
  auto& a = Make("a", &p);
  auto& b = Make("b", &p);
  auto& c = Make("c", &p);
  // The order a, b, c becomes c, a, b here and c, b, a after the next move.
  c.SetAsFirstSibling();
  EXPECT_EQ(p.GetChild(0), &c);
  EXPECT_EQ(a.SiblingIndex(), 1);
  a.SetAsLastSibling();
  EXPECT_EQ(p.GetChild(2), &a);
  EXPECT_EQ(b.SiblingIndex(), 1);
  p.SetParent(&a);  // would be a cycle: refused
  EXPECT_EQ(p.Parent(), nullptr);
}

TEST_F(TransformTest, ParentMoveBumpsChildVersion) {
  auto& p = Make("p");
  auto& c = Make("c", &p);
  const auto v = c.Version();
  p.SetPosition({1, 2, 3});
  EXPECT_GT(c.Version(), v);
}

}  // namespace
