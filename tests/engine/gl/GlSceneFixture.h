#pragma once
// A world with the GL renderer and one camera at the origin looking down +z over a blue
// background, in the shared offscreen window, with helpers to add meshes and canvases, draw a
// frame and read its pixels back. Tests skip where no GL context can be made.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GlRenderService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/OffscreenWindow.h"

namespace testsupport {

using engine::ColorF;
using engine::Vec2;
using engine::Vec3;

struct Rgb {
  int r, g, b;
};

class GlSceneFixture : public OffscreenWindowSuite {
 protected:
  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no offscreen GL context";
    world_ = std::make_unique<engine::World>();
    render_ = world_->AddService<engine::gl::GlRenderService>();
    ASSERT_TRUE(render_->Ready());
    engine::SceneObject* cam = world_->CreateObject("Camera");
    camera_ = cam->AddComponent<engine::Camera>();
    camera_->SetBackgroundColor(kBackground);
  }
  void TearDown() override { world_.reset(); }

  engine::MeshRenderer* AddMesh(engine::PrimitiveShape shape, Vec3 at, ColorF color,
                                Vec3 size = Vec3(1)) {
    engine::SceneObject* obj = world_->CreateObject("Mesh");
    obj->GetTransform().SetPosition(at);
    auto material = std::make_shared<engine::Material>("m", color);
    material->SetLit(false);
    return obj->AddComponent<engine::MeshRenderer>(shape, size, material);
  }
  engine::RectTransform* AddCanvas() {
    engine::SceneObject* obj = world_->CreateObject("Canvas");
    auto* rect = obj->AddComponent<engine::RectTransform>();
    obj->AddComponent<engine::Canvas>();
    return rect;
  }
  engine::RectTransform* AddElement(engine::RectTransform* parent, Vec2 corner, Vec2 size) {
    auto* rect = engine::RectTransform::Create(*world_, "Element", parent);
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(corner);
    return rect;
  }

  void Frame() {
    world_->RunFrame(1.0f / 60.0f);
    int w = 0, h = 0;
    ASSERT_TRUE(window_->ReadPixels(pixels_, w, h));
    width_ = w;
    height_ = h;
  }
  // x, y from the bottom-left corner, as the camera reports screen points.
  Rgb At(int x, int y) const {
    const size_t i = (static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  static bool Near(Rgb a, Rgb b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
  }
  static Rgb ToRgb(ColorF c) {
    return {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)};
  }

  static constexpr ColorF kBackground{0.0f, 0.0f, 1.0f, 1.0f};
  static constexpr ColorF kRed{1.0f, 0.0f, 0.0f, 1.0f};
  std::unique_ptr<engine::World> world_;
  engine::gl::GlRenderService* render_ = nullptr;
  engine::Camera* camera_ = nullptr;
  std::vector<uint8_t> pixels_;
  int width_ = 0, height_ = 0;
};

}  // namespace testsupport
