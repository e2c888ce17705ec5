#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/text/RichTextLabel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "support/LabelScene.h"
#include "ui/UIFollowUpLabel.h"
#include "ui/UIFollowUpLabelDepthScale.h"
#include "ui/UIFollowUpLabelManager.h"

namespace {

using engine::Vec3;
using Settings = UIFollowUpLabel::TextSettingsData;

constexpr const char* kTemplate = "Test/DepthScaledLabel";
constexpr float kWidth = 200;

// A camera at z = -10 looking along +z (an anchor at z has depth z + 10) and a manager whose
// label template carries the depth scaling: full size up to 15, half size at most, alpha 0.6
// at half size.
class DepthScaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::SetConsoleEnabled(false);
    engine::Screen::SetSize(540, 960);
    engine::Templates::Register(kTemplate, [](engine::World& w) {
      engine::BuildScope scope(w);
      auto* rect = engine::RectTransform::Create(w, "Label");
      rect->SetSizeDelta({kWidth, 80});
      auto* label = rect->Owner().AddComponent<UIFollowUpLabel>();
      auto* text = engine::RectTransform::Create(w, "Text", rect);
      label->m_TextList.emplace_back(text->Owner().AddComponent<engine::RichTextLabel>());
      auto* depth = rect->Owner().AddComponent<UIFollowUpLabelDepthScale>();
      depth->m_Label = label;
      depth->m_CanvasGroup = rect->Owner().AddComponent<engine::CanvasGroup>();
      depth->m_ReferenceDistance = 15;
      depth->m_MinScale = 0.5f;
      depth->m_MinScaleAlpha = 0.6f;
      return &rect->Owner();
    });
    const auto scene = testsupport::LabelScene::Build(world, kTemplate);
    camera = scene.camera;
    manager = scene.manager;
    anchor = scene.anchor;
  }
  void TearDown() override { engine::Templates::Clear(); }

  UIFollowUpLabel* Take(engine::Transform* target) {
    UIFollowUpLabel* label = nullptr;
    EXPECT_TRUE(manager->TryGetLabel(label));
    if (!label) return nullptr;
    label->Init(camera, target,
                {Settings(34, {255, 255, 255, 255}, 0.25f, {0, 0, 0, 255},
                          [] { return std::string("Lv.1"); })},
                0.0f);
    label->SetIsFollowUpActive(true);
    return label;
  }
  static float ShownWidth(const UIFollowUpLabel& label) {
    return label.Owner().GetComponent<engine::RectTransform>()->WorldRect().width;
  }
  static float Alpha(const UIFollowUpLabel& label) {
    return engine::CanvasGroup::CombinedAlpha(label.Owner());
  }

  engine::World world;
  engine::Camera* camera = nullptr;
  UIFollowUpLabelManager* manager = nullptr;
  engine::Transform* anchor = nullptr;
};

// One label walked down the course and back: near keeps the authored look, beyond the reference
// it shrinks as 1 / depth down to the clamp, and coming back restores it.
TEST_F(DepthScaleTest, ScaleAndAlphaFollowTheAnchorsDepth) {
  struct Case {
    float depth;
    float scale;
    float alpha;
  };
  const Case cases[] = {
      {5, 1, 1},        {15, 1, 1},        {20, 0.75f, 0.8f},
      {30, 0.5f, 0.6f}, {120, 0.5f, 0.6f}, {-5, 1, 1},  // behind the camera: left at full size
      {12, 1, 1},
  };
  UIFollowUpLabel* label = Take(anchor);
  ASSERT_NE(label, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE("depth " + std::to_string(c.depth));
    anchor->SetPosition({1, 2, c.depth - 10});
    world.RunFrame(1.0f / 60);
    EXPECT_NEAR(label->GetTransform().LocalScale().x, c.scale, 1e-4f);
    EXPECT_NEAR(label->GetTransform().LocalScale().y, c.scale, 1e-4f);
    EXPECT_NEAR(ShownWidth(*label), kWidth * c.scale, 1e-2f);
    EXPECT_NEAR(Alpha(*label), c.alpha, 1e-4f);
  }
}

TEST_F(DepthScaleTest, NearAndFarLabelsSideBySide) {
  engine::Transform* far = &world.CreateObject("FarAnchor")->GetTransform();
  anchor->SetPosition({0, 0, 0});  // depth 10
  far->SetPosition({0, 0, 90});    // depth 100
  UIFollowUpLabel* nearLabel = Take(anchor);
  UIFollowUpLabel* farLabel = Take(far);
  ASSERT_TRUE(nearLabel && farLabel);
  world.RunFrames(3);
  EXPECT_FLOAT_EQ(ShownWidth(*nearLabel), kWidth);
  EXPECT_FLOAT_EQ(Alpha(*nearLabel), 1.0f);
  EXPECT_FLOAT_EQ(ShownWidth(*farLabel), kWidth * 0.5f);
  // Scaling leaves the following alone: both still sit on their projected anchors.
  EXPECT_NEAR(nearLabel->GetTransform().Position().x,
              camera->WorldToScreenPoint(anchor->Position()).x, 0.01f);
  EXPECT_NEAR(farLabel->GetTransform().Position().y, camera->WorldToScreenPoint(far->Position()).y,
              0.01f);
}

// Sized twice in one frame (by the layout, then by itself): a camera or an anchor moved in
// between counts at once.
TEST_F(DepthScaleTest, AMoveBetweenTwoSizingsInOneFrameCounts) {
  anchor->SetPosition({0, 0, 20});  // depth 30
  UIFollowUpLabel* label = Take(anchor);
  ASSERT_NE(label, nullptr);
  world.RunFrame(1.0f / 60);
  ASSERT_FLOAT_EQ(label->GetTransform().LocalScale().x, 0.5f);
  auto* depth = label->Owner().GetComponent<UIFollowUpLabelDepthScale>();
  ASSERT_NE(depth, nullptr);
  camera->GetTransform().SetPosition({0, 0, 0});  // depth 20
  depth->Apply();
  EXPECT_FLOAT_EQ(label->GetTransform().LocalScale().x, 0.75f);
  anchor->SetPosition({0, 0, 10});  // depth 10
  depth->Apply();
  EXPECT_FLOAT_EQ(label->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(DepthScaleTest, ALostAnchorOrCameraKeepsTheLastLook) {
  anchor->SetPosition({0, 0, 20});  // depth 30
  UIFollowUpLabel* label = Take(anchor);
  ASSERT_NE(label, nullptr);
  world.RunFrame(1.0f / 60);
  ASSERT_FLOAT_EQ(label->GetTransform().LocalScale().x, 0.5f);

  world.Destroy(&anchor->Object());
  world.RunFrames(3);
  EXPECT_EQ(label->Target(), nullptr);
  EXPECT_FLOAT_EQ(label->GetTransform().LocalScale().x, 0.5f);

  // A label never given an anchor stays at its authored size.
  UIFollowUpLabel* bare = Take(nullptr);
  ASSERT_NE(bare, nullptr);
  world.RunFrames(2);
  EXPECT_FLOAT_EQ(bare->GetTransform().LocalScale().x, 1.0f);

  // Last, as the fixture's camera pointer dangles from here on.
  world.Destroy(camera);
  world.RunFrames(3);
  EXPECT_EQ(label->Camera(), nullptr);
  EXPECT_FLOAT_EQ(label->GetTransform().LocalScale().x, 0.5f);
}

// Tuning typed wrong in the file must not make labels vanish or grow.
TEST(DepthScaleTuning, OutOfRangeValuesStayWithinFullAndMinimumSize) {
  struct Case {
    float depth, reference, minScale, scale;
  };
  const Case cases[] = {
      {30, 0, 0.5f, 1},    // no reference distance: never shrinks
      {30, -15, 0.5f, 1},  //
      {30, 15, 2, 1},      // a minimum above full size is full size
      {30, 15, -1, 0.5f},  // a negative minimum is no minimum
      {3000, 15, -1, 0.005f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(UIFollowUpLabelDepthScale::ScaleForDepth(c.depth, c.reference, c.minScale), c.scale,
                1e-5f)
        << c.depth << " " << c.reference << " " << c.minScale;
  }
  EXPECT_FLOAT_EQ(UIFollowUpLabelDepthScale::AlphaForScale(0.5f, 1.0f, 0.2f), 1.0f);
  EXPECT_FLOAT_EQ(UIFollowUpLabelDepthScale::AlphaForScale(0.5f, 0.5f, -3.0f), 0.0f);
}

}  // namespace
