/*
 * Checks how a camera turns world points into screen pixels and back, and which camera counts as
 * the main one. The fixture puts one camera in a fresh World and sets a 540 by 960 screen; the
 * tests then change the transform, field of view, fit aspect or screen and project known points.
 * Screen pixels run rightwards and upwards, and z carries the depth in front of the camera. The
 * screen size is static state shared by the tests, so it is set before each one and put back by
 * those that change it.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Screen.h"

namespace {

using engine::Vec3;

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::SetSize(540, 960);
    auto* obj = world.CreateObject("Camera");
    camera = obj->AddComponent<engine::Camera>();
  }
  engine::World world;
  engine::Camera* camera = nullptr;
};

TEST_F(CameraTest, ProjectsCentreRightAndBehind) {
  // Camera at the origin looking along +z.
  struct Case {
    const char* name;
    Vec3 world;
    bool inFront;
  };
  const Case cases[] = {
      {"centre", {0, 0, 10}, true},
      {"right", {2, 0, 10}, true},
      {"up", {0, 2, 10}, true},
      {"behind", {0, 0, -5}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec3 s = camera->WorldToScreenPoint(c.world);
    // The camera is unmoved and unturned, so depth equals world z, and a point behind it gives a
    // negative value.
    EXPECT_FLOAT_EQ(s.z, c.world.z);
    EXPECT_EQ(s.z > 0, c.inFront);
  }
  const Vec3 centre = camera->WorldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(centre.x, 270, 1e-3);
  EXPECT_NEAR(centre.y, 480, 1e-3);
  EXPECT_GT(camera->WorldToScreenPoint({2, 0, 10}).x, 270);
  EXPECT_GT(camera->WorldToScreenPoint({0, 2, 10}).y, 480);
}

TEST_F(CameraTest, TopOfFieldOfViewMapsToTopEdge) {
  camera->SetFieldOfView(90);
  // tan(45 deg) = 1: at depth 10 the top edge is 10 units up, the right edge 10 * aspect across.
  const Vec3 top = camera->WorldToScreenPoint({0, 10, 10});
  EXPECT_NEAR(top.y, 960, 1e-2);
  // The aspect is 540 / 960 = 0.5625, so the right edge at depth 10 lies 5.625 units across.
  const Vec3 right = camera->WorldToScreenPoint({10.0f * 540 / 960, 0, 10});
  EXPECT_NEAR(right.x, 540, 1e-2);
}

// A screen narrower than the fit aspect sees as far to the sides as the fit aspect does (the
// view opens up and down); a wider one keeps the authored vertical view.
TEST_F(CameraTest, AFitAspectKeepsTheSidesOnNarrowerScreens) {
  camera->SetFieldOfView(60);
  camera->SetFitAspect(540.0f / 960.0f);
  // Half the width seen at depth 10 with a 60 degree view: 10 * 0.577 * 0.5625, about 3.25 units.
  const float sideAt9x16 = 10.0f * std::tan(30.0f * engine::kDeg2Rad) * 540 / 960;
  struct Case {
    int width, height;
    bool opensUp;
  };
  // The aspects are 0.5625 (equal to the fit), 0.45 (narrower) and 1.78 (wider), so only the
  // second opens up, to about 71.6 degrees. The 60.01 below leaves room for rounding when the view
  // stays at 60.
  for (const Case& c : {Case{540, 960, false}, Case{1080, 2400, true}, Case{960, 540, false}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    engine::Screen::SetSize(c.width, c.height);
    EXPECT_EQ(camera->DrawnFieldOfView() > 60.01f, c.opensUp) << camera->DrawnFieldOfView();
    if (c.opensUp) {
      // The 9:16 view's right edge is still the right edge, and the world round-trips.
      EXPECT_NEAR(camera->WorldToScreenPoint({sideAt9x16, 0, 10}).x, c.width, 0.05f);
      const Vec3 back = camera->ScreenToWorldPoint({static_cast<float>(c.width), 0, 10});
      EXPECT_NEAR(back.x, sideAt9x16, 1e-3f);
    } else {
      EXPECT_NEAR(camera->WorldToScreenPoint({0, 10 * std::tan(30.0f * engine::kDeg2Rad), 10}).y,
                  c.height, 0.05f);
    }
  }
  engine::Screen::SetSize(540, 960);
}

TEST_F(CameraTest, FollowsItsTransformAndRoundTrips) {
  auto& t = camera->GetTransform();
  t.SetPosition({5, 3, -10});
  t.SetEulerAngles({20, 30, 0});
  const Vec3 p{6, 2, 4};
  const Vec3 s = camera->WorldToScreenPoint(p);
  EXPECT_GT(s.z, 0);
  // The depth in s.z is what lets a pixel be turned back into a single world point.
  const Vec3 back = camera->ScreenToWorldPoint(s);
  EXPECT_NEAR(back.x, p.x, 1e-3);
  EXPECT_NEAR(back.y, p.y, 1e-3);
  EXPECT_NEAR(back.z, p.z, 1e-3);
}

TEST_F(CameraTest, LooksBackwardsMirrorsRight) {
  // Turned around (yaw 180): world -x is now on the camera's right.
  camera->GetTransform().SetEulerAngles({0, 180, 0});
  const Vec3 s = camera->WorldToScreenPoint({-2, 0, -10});
  EXPECT_GT(s.x, 270);
  EXPECT_NEAR(s.z, 10, 1e-4);
}

TEST_F(CameraTest, ViewportSizeComesFromScreen) {
  engine::Screen::SetSize(1080, 1920);
  EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 5}).x, 540, 1e-3);
  engine::Screen::SetSize(0, 100);  // ignored
  EXPECT_EQ(engine::Screen::Width(), 1080);
  engine::Screen::SetSize(540, 960);
}

// Projections are reused between changes: each change after one is seen by the next.
TEST_F(CameraTest, ProjectionFollowsEveryChangeAtOnce) {
  auto* rig = world.CreateObject("Rig");
  camera->GetTransform().SetParent(&rig->GetTransform());
  // The changes add up: each case starts from the state the previous one left.
  struct Case {
    const char* name;
    void (*change)(engine::Camera&, engine::Transform& rig);
  };
  const Case cases[] = {
      {"moved",
       [](engine::Camera& c, engine::Transform&) {
         c.GetTransform().SetPosition({1, 0, 0});
       }},
      {"parent turned",
       [](engine::Camera&, engine::Transform& r) {
         // Turns only the parent, so the camera's pose changes without a call on the camera
         // itself.
         r.SetEulerAngles({0, 10, 0});
       }},
      {"field of view", [](engine::Camera& c, engine::Transform&) { c.SetFieldOfView(40); }},
      {"screen", [](engine::Camera&, engine::Transform&) { engine::Screen::SetSize(1080, 960); }},
  };
  const Vec3 p{0.5f, 0.7f, 12};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Projects once before the change, so a stale projection would be there to be reused.
    const Vec3 before = camera->WorldToScreenPoint(p);
    c.change(*camera, rig->GetTransform());
    const engine::Vec4 clip = camera->ViewProjection() * engine::Vec4(p, 1);
    const Vec3 after = camera->WorldToScreenPoint(p);
    // Clip space divided by w runs from -1 to 1; halving and adding 0.5 brings it to 0 to 1, which
    // the screen size scales to pixels.
    EXPECT_NEAR(after.x, (clip.x / clip.w * 0.5f + 0.5f) * engine::Screen::Width(), 1e-3);
    EXPECT_NEAR(after.y, (clip.y / clip.w * 0.5f + 0.5f) * engine::Screen::Height(), 1e-3);
    EXPECT_NE(after.x, before.x);
  }
  engine::Screen::SetSize(540, 960);
}

TEST_F(CameraTest, MainPrefersMarkedThenFirstEnabled) {
  EXPECT_EQ(engine::Camera::Main(), camera);
  camera->SetIsMain(false);
  // The second camera wins while the first is unmarked. With its object inactive the unmarked one
  // serves, and once that is disabled too there is no main camera.
  auto* other = world.CreateObject("Other")->AddComponent<engine::Camera>();
  EXPECT_EQ(engine::Camera::Main(), other);
  other->Owner().SetActive(false);
  EXPECT_EQ(engine::Camera::Main(), camera);  // fallback: the unmarked one
  camera->SetEnabled(false);
  EXPECT_EQ(engine::Camera::Main(), nullptr);
}

}  // namespace
