// Draws small scenes offscreen and reads the frame back. Every test skips where no GL context
// can be made (SDL_VIDEODRIVER=offscreen needs Mesa's software renderer).
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/gl/GlSceneFixture.h"
#include "engine/platform/GameWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Screen.h"
#include "engine/render/ShadowCaster.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureStore.h"
#include "engine/render/gl/GlRenderService.h"
#include "engine/text/Font.h"
#include "engine/text/FontLocator.h"
#include "engine/text/RichTextLabel.h"
#include "engine/text/SdfTextGeometryProvider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ViewportMask.h"
#include "support/TempFolder.h"

namespace {

using engine::ColorF;
using engine::Vec2;
using engine::Vec3;

using GlRenderTest = testsupport::GlSceneFixture;
using testsupport::Rgb;

TEST_F(GlRenderTest, BoxAppearsWhereTheCameraProjectsIt) {
  // Off centre, so a mirrored projection would put it on the wrong side.
  const Vec3 centre(1.0f, 0.5f, 6.0f);
  AddMesh(engine::PrimitiveShape::Box, centre, kRed);
  Frame();
  EXPECT_EQ(width_, engine::Screen::Width());

  Vec2 lo(1e9f), hi(-1e9f);
  for (int c = 0; c < 8; ++c) {
    const Vec3 corner =
        centre + Vec3(c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f);
    const Vec3 s = camera_->WorldToScreenPoint(corner);
    lo = glm::min(lo, Vec2(s));
    hi = glm::max(hi, Vec2(s));
  }
  const Vec3 mid = camera_->WorldToScreenPoint(centre);
  ASSERT_GT(mid.x, width_ / 2.0f);  // +x shows to the right
  EXPECT_TRUE(Near(At(int(mid.x), int(mid.y)), ToRgb(kRed)));
  // Just inside and just outside the projected bounds.
  const Vec2 frontLo = Vec2(camera_->WorldToScreenPoint(centre - Vec3(0.5f, 0.5f, 0.5f)));
  const Vec2 frontHi = Vec2(camera_->WorldToScreenPoint(centre + Vec3(0.5f, 0.5f, -0.5f)));
  EXPECT_TRUE(Near(At(int(frontLo.x) + 3, int(frontLo.y) + 3), ToRgb(kRed)));
  EXPECT_TRUE(Near(At(int(frontHi.x) - 3, int(frontHi.y) - 3), ToRgb(kRed)));
  EXPECT_TRUE(Near(At(int(lo.x) - 3, int(mid.y)), ToRgb(kBackground)));
  EXPECT_TRUE(Near(At(int(hi.x) + 3, int(mid.y)), ToRgb(kBackground)));
  EXPECT_TRUE(Near(At(int(mid.x), int(hi.y) + 3), ToRgb(kBackground)));
  EXPECT_TRUE(Near(At(5, 5), ToRgb(kBackground)));
  // Same-shape meshes seen from the same side share one draw.
  AddMesh(engine::PrimitiveShape::Box, Vec3(2.5f, 0.5f, 8), kRed);
  Frame();
  EXPECT_EQ(render_->LastFrameStats().meshInstances, 2);
  EXPECT_EQ(render_->DrawCallsLastFrame(), 1);
}

// The third frame also draws each kind of draw once to have the driver build its shaders early;
// those draws change no pixel and count in no frame's figures.
TEST_F(GlRenderTest, TheShaderWarmUpFrameLooksLikeAnyOther) {
  AddMesh(engine::PrimitiveShape::Box, Vec3(0, 0, 6), kRed);
  Frame();
  Frame();
  const std::vector<uint8_t> before = pixels_;
  const int draws = render_->DrawCallsLastFrame();
  Frame();
  EXPECT_EQ(pixels_, before);
  EXPECT_EQ(render_->DrawCallsLastFrame(), draws);
}

TEST_F(GlRenderTest, MeshesOutsideTheViewAreNotDrawn) {
  AddMesh(engine::PrimitiveShape::Sphere, Vec3(0, 0, -5), kRed);    // behind the camera
  AddMesh(engine::PrimitiveShape::Sphere, Vec3(60, 0, 5), kRed);    // far to the right
  AddMesh(engine::PrimitiveShape::Sphere, Vec3(0, 0, 2000), kRed);  // past the far plane
  // A big box whose centre is off screen but whose side reaches into view.
  AddMesh(engine::PrimitiveShape::Box, Vec3(6, 0, 5), kRed, Vec3(10, 1, 1));
  Frame();
  EXPECT_EQ(render_->LastFrameStats().meshInstances, 1);
  EXPECT_TRUE(Near(At(width_ - 3, height_ / 2), ToRgb(kRed)));
}

TEST_F(GlRenderTest, FacesTurnedAwayAndFacetsTooSmallToSeeAreNotSubmitted) {
  // Straight ahead, a box shows its near face only: two triangles of twelve.
  auto* box = AddMesh(engine::PrimitiveShape::Box, Vec3(0, 0, 6), kRed, Vec3(0.5f));
  Frame();
  EXPECT_EQ(render_->LastFrameStats().triangles, 2);
  const Vec3 mid = camera_->WorldToScreenPoint(Vec3(0, 0, 6));
  EXPECT_TRUE(Near(At(int(mid.x), int(mid.y)), ToRgb(kRed)));
  // A cone draws fewer segments once it is a few pixels wide, but it still draws.
  box->SetEnabled(false);
  auto* cone = AddMesh(engine::PrimitiveShape::Cone, Vec3(0, 0, 4), kRed);
  Frame();
  const int near = render_->LastFrameStats().triangles;
  cone->GetTransform().SetPosition(Vec3(0, 0, 300));
  Frame();
  EXPECT_EQ(render_->LastFrameStats().meshInstances, 1);
  EXPECT_GT(render_->LastFrameStats().triangles, 0);
  EXPECT_LT(render_->LastFrameStats().triangles, near / 2);
}

// On a clock of the test's own that only the pacer's waits move: what is measured is the pacing,
// not how busy the machine is.
TEST_F(GlRenderTest, PresentPacesFramesToTheTargetRate) {
  constexpr uint64_t kFrequency = 1'000'000;  // microseconds
  uint64_t clock = 0;
  engine::GameWindow::s_PaceClockForTesting = {
      [&clock] { return clock; },
      // A wait of 0 (the spin at the end) still lets a little time pass.
      [&clock](uint32_t ms) { clock += ms > 0 ? ms * uint64_t{1000} : 100; }, kFrequency};
  world_->GetTime().SetVSyncCount(0);
  world_->GetTime().SetTargetFrameRate(30);
  // The first present may catch up on a late frame; the second one is on the beat.
  window_->Present();
  window_->Present();
  const uint64_t start = clock;
  for (int i = 0; i < 4; ++i) window_->Present();
  const double seconds = static_cast<double>(clock - start) / kFrequency;
  engine::GameWindow::s_PaceClockForTesting = {};
  EXPECT_GE(seconds, 4 * (1 / 30.0) - 1e-4);
  // Never a whole extra frame: within the last wait's spin step of the beat.
  EXPECT_LT(seconds, 4 / 30.0 + 0.001);
}

TEST_F(GlRenderTest, NearerMeshHidesFartherOneAndLightShadesFaces) {
  AddMesh(engine::PrimitiveShape::Sphere, Vec3(0, 0, 8), ColorF{0, 1, 0, 1}, Vec3(2));
  AddMesh(engine::PrimitiveShape::Box, Vec3(0, 0, 4), kRed, Vec3(0.5f));
  // Lit box: its faces toward the light are brighter than its unlit colour times ambient.
  auto* lit = AddMesh(engine::PrimitiveShape::Box, Vec3(-1.2f, 0, 5), ColorF{1, 1, 1, 1});
  lit->SharedMaterial()->SetLit(true);
  Frame();
  const Vec3 mid = camera_->WorldToScreenPoint(Vec3(0, 0, 4));
  EXPECT_TRUE(Near(At(int(mid.x), int(mid.y)), ToRgb(kRed)));
  const Vec3 behind = camera_->WorldToScreenPoint(Vec3(0.8f, 0, 8));
  EXPECT_TRUE(Near(At(int(behind.x), int(behind.y)), ToRgb(ColorF{0, 1, 0, 1})));
  // Ambient plus the light's share by the angle between face and light, red channel.
  const auto& light = render_->Light();
  auto expected = [&](Vec3 normal) {
    const float d = std::max(0.0f, glm::dot(normal, -glm::normalize(light.direction)));
    const float up = normal.y * 0.5f + 0.5f;
    const float ambient = light.groundAmbient.r + (light.ambient.r - light.groundAmbient.r) * up;
    return std::min(255, int((ambient + light.color.r * light.intensity * d) * 255));
  };
  const Vec3 front = camera_->WorldToScreenPoint(Vec3(-1.2f, 0, 4.5f));
  EXPECT_NEAR(At(int(front.x), int(front.y)).r, expected(Vec3(0, 0, -1)), 8);
  // The camera sees the box's +x side, turned away from the light: ambient only.
  const Vec3 side = camera_->WorldToScreenPoint(Vec3(-0.7f, 0, 5.2f));
  EXPECT_NEAR(At(int(side.x), int(side.y)).r, expected(Vec3(1, 0, 0)), 8);
}

TEST_F(GlRenderTest, BlobShadowDarkensTheGroundUnderACaster) {
  camera_->GetTransform().SetPosition(Vec3(0, 4, 0));
  camera_->GetTransform().LookAt(Vec3(0, 0, 6));
  const ColorF grey{0.8f, 0.8f, 0.8f, 1};
  AddMesh(engine::PrimitiveShape::Box, Vec3(0, -0.05f, 6), grey, Vec3(10, 0.1f, 10));
  // A thin ring above the ground, so the blob shows beside it.
  auto* top = AddMesh(engine::PrimitiveShape::Torus, Vec3(0, 0.6f, 6), kRed, Vec3(1, 0.2f, 1));
  Frame();
  const Vec3 under = camera_->WorldToScreenPoint(Vec3(0, 0.0f, 6));
  const Rgb before = At(int(under.x), int(under.y));
  top->Owner().AddComponent<engine::ShadowCaster>()->SetRadius(0.5f);
  // Without a mesh beneath the ring the blob sits at the ring's bottom; put it on the ground.
  top->Owner().GetTransform().SetPosition(Vec3(0, 0.1f, 6));
  Frame();
  const Rgb after = At(int(under.x), int(under.y));
  EXPECT_EQ(render_->LastFrameStats().shadows, 1);
  EXPECT_LT(after.r + after.g + after.b, before.r + before.g + before.b - 60);
}

TEST_F(GlRenderTest, ParticlesDrawAsOneBatchOfBillboards) {
  engine::ParticleSettings s;
  s.looping = true;
  s.rateOverTime = 0;
  s.bursts = {{0, 20}};
  s.speedMin = s.speedMax = 0;
  s.shape = engine::ParticleShape::Point;
  s.sizeMin = s.sizeMax = 1.0f;
  s.lifetimeMin = s.lifetimeMax = 10;
  s.startColorMin = s.startColorMax = ColorF{1, 1, 0, 1};
  engine::SceneObject* obj = world_->CreateObject("Sparks");
  obj->GetTransform().SetPosition(Vec3(0, 0, 5));
  obj->AddComponent<engine::ParticleEmitter>(s);
  world_->RunFrame(1.0f / 60.0f);
  Frame();
  EXPECT_EQ(render_->LastFrameStats().particles, 20);
  EXPECT_EQ(render_->DrawCallsLastFrame(), 1);
  const Vec3 mid = camera_->WorldToScreenPoint(Vec3(0, 0, 5));
  EXPECT_TRUE(Near(At(int(mid.x), int(mid.y)), Rgb{255, 255, 0}, 20));
}

TEST_F(GlRenderTest, CanvasDrawsLaterSiblingsOnTopAndAppliesGroupAlpha) {
  engine::RectTransform* canvas = AddCanvas();
  auto* back = AddElement(canvas, {100, 100}, {200, 200})->Owner().AddComponent<engine::Image>();
  back->SetColor(kRed);
  auto* front = AddElement(canvas, {200, 200}, {200, 200})->Owner().AddComponent<engine::Image>();
  front->SetColor(ColorF{0, 1, 0, 1});
  engine::RectTransform* faded = AddElement(canvas, {0, 500}, {100, 100});
  faded->Owner().AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
  AddElement(faded, {0, 0}, {100, 100})->Owner().AddComponent<engine::Image>()->SetColor(kRed);
  Frame();
  EXPECT_TRUE(Near(At(150, 150), ToRgb(kRed)));
  EXPECT_TRUE(Near(At(250, 250), Rgb{0, 255, 0}));  // overlap: the later sibling wins
  EXPECT_TRUE(Near(At(350, 350), Rgb{0, 255, 0}));
  EXPECT_TRUE(Near(At(50, 50), ToRgb(kBackground)));
  EXPECT_TRUE(Near(At(50, 550), Rgb{128, 0, 128}, 6));  // half red over blue
  // Three images of one texture: one draw.
  EXPECT_EQ(render_->DrawCallsLastFrame(), 1);

  front->Owner().GetTransform().SetAsFirstSibling();
  Frame();
  EXPECT_TRUE(Near(At(250, 250), ToRgb(kRed)));
}

TEST_F(GlRenderTest, ViewportMasksCutWhatIsDrawnBelowThem) {
  engine::RectTransform* canvas = AddCanvas();
  // A 100 x 100 viewport at (100, 100); its child spills over from (150, 150) to (350, 350).
  engine::RectTransform* viewport = AddElement(canvas, {100, 100}, {100, 100});
  viewport->Owner().AddComponent<engine::ViewportMask>();
  AddElement(viewport, {50, 50}, {200, 200})->Owner().AddComponent<engine::Image>()->SetColor(kRed);
  // Nested masks cut to their overlap.
  engine::RectTransform* outer = AddElement(canvas, {300, 400}, {100, 100});
  outer->Owner().AddComponent<engine::ViewportMask>();
  engine::RectTransform* inner = AddElement(outer, {50, 50}, {100, 100});
  inner->Owner().AddComponent<engine::ViewportMask>();
  AddElement(inner, {-200, -200}, {400, 400})
      ->Owner()
      .AddComponent<engine::Image>()
      ->SetColor(kRed);
  Frame();
  EXPECT_TRUE(Near(At(175, 175), ToRgb(kRed)));
  EXPECT_TRUE(Near(At(120, 120), ToRgb(kBackground)));  // inside the viewport, not the child
  EXPECT_TRUE(Near(At(210, 175), ToRgb(kBackground)));
  EXPECT_TRUE(Near(At(175, 210), ToRgb(kBackground)));
  EXPECT_TRUE(Near(At(375, 475), ToRgb(kRed)));
  EXPECT_TRUE(Near(At(325, 475), ToRgb(kBackground)));
  EXPECT_TRUE(Near(At(375, 425), ToRgb(kBackground)));
}

TEST_F(GlRenderTest, LabelDrawsGlyphsInsideItsRectangle) {
  if (!render_->TextProvider()->GetFont()) GTEST_SKIP() << "no font found";
  engine::RectTransform* canvas = AddCanvas();
  engine::RectTransform* rect = AddElement(canvas, {40, 400}, {460, 120});
  auto* label = rect->Owner().AddComponent<engine::RichTextLabel>();
  label->SetText("Lv.12 あいう");
  label->SetFontSize(60);
  label->SetColor(ColorF{1, 1, 1, 1});
  label->SetOutlineWidth(0.5f);
  label->SetOutlineColor(ColorF{0, 1, 0, 1});
  Frame();
  int inked = 0, outside = 0, outline = 0;
  for (int y = 380; y < 540; ++y)
    for (int x = 20; x < 520; ++x) {
      const bool inRect = x >= 40 && x < 500 && y >= 400 && y < 520;
      const Rgb c = At(x, y);
      if (!Near(c, ToRgb(kBackground), 30)) (inRect ? inked : outside) += 1;
      outline += Near(c, Rgb{0, 255, 0}, 30);
    }
  EXPECT_GT(inked, 1500);
  EXPECT_GT(outline, 300);  // the band around each glyph takes the outline colour
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(label->Geometry().quads.size(), 8u);  // one quad per visible glyph, none for the space
}

TEST_F(GlRenderTest, FullGlyphAtlasIsClearedForTheTextOnScreen) {
  const auto files = engine::FontLocator::FindAll(engine::FontSettings{});
  if (files.empty()) GTEST_SKIP() << "no font found";
  engine::FontAtlasSettings small;
  small.atlasWidth = small.atlasHeight = 200;  // room for one of the texts below, not both
  auto font = engine::Font::Load(files, small);
  ASSERT_TRUE(font);
  world_ = std::make_unique<engine::World>();
  render_ = world_->AddService<engine::gl::GlRenderService>(font);
  engine::RectTransform* canvas = AddCanvas();
  auto* label =
      AddElement(canvas, {20, 400}, {500, 200})->Owner().AddComponent<engine::RichTextLabel>();
  label->SetFontSize(30);
  label->SetText("ABCDEFGHIJKLM");
  Frame();
  EXPECT_EQ(label->Geometry().quads.size(), 13u);
  EXPECT_EQ(font->ClearCount(), 0u);
  label->SetText("NOPQRSTUVWXYZ");
  Frame();
  EXPECT_EQ(label->Geometry().quads.size(), 13u);
  EXPECT_EQ(font->ClearCount(), 1u);
  EXPECT_FALSE(font->HasCharacter(U'A'));
  EXPECT_FALSE(font->AtlasFull());
}

// A 2x2 texture whose top row is red and bottom row green must show the same way up in the
// world (sprite renderer) and on a canvas (image).
TEST_F(GlRenderTest, TexturedSpritesAndImagesShowTheirTopRowOnTop) {
  const uint8_t rgba[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
  const int id =
      engine::TextureStore::Create("rows", 2, 2, std::vector<uint8_t>(rgba, rgba + 16), false);
  ASSERT_NE(id, 0);
  auto sprite = engine::MakeSprite("rows", {200, 200}, id);  // 2x2 world units at 100 px/unit

  engine::SceneObject* obj = world_->CreateObject("Sprite");
  obj->GetTransform().SetPosition(Vec3(-1.5f, 0, 6));
  obj->AddComponent<engine::SpriteRenderer>()->SetSprite(sprite);
  engine::RectTransform* canvas = AddCanvas();
  AddElement(canvas, {340, 100}, {100, 100})
      ->Owner()
      .AddComponent<engine::Image>()
      ->SetSprite(sprite);
  Frame();
  const Vec3 top = camera_->WorldToScreenPoint(Vec3(-1.5f, 0.5f, 6));
  const Vec3 bottom = camera_->WorldToScreenPoint(Vec3(-1.5f, -0.5f, 6));
  EXPECT_TRUE(Near(At(int(top.x), int(top.y)), ToRgb(kRed)));
  EXPECT_TRUE(Near(At(int(bottom.x), int(bottom.y)), Rgb{0, 255, 0}));
  EXPECT_TRUE(Near(At(390, 175), ToRgb(kRed)));
  EXPECT_TRUE(Near(At(390, 125), Rgb{0, 255, 0}));
  EXPECT_EQ(render_->LastFrameStats().sprites, 1);

  // Changed pixels are uploaded again.
  ASSERT_TRUE(engine::TextureStore::Update(id, 1, 1, {255, 255, 255, 255}));
  Frame();
  EXPECT_TRUE(Near(At(390, 125), Rgb{255, 255, 255}));
  engine::TextureStore::Destroy(id);
}

TEST_F(GlRenderTest, TinyWindowsDrawWithoutGlErrors) {
  AddMesh(engine::PrimitiveShape::Box, Vec3(0, 0, 5), kRed);
  engine::SceneObject* emitter = world_->CreateObject("Sparks");
  emitter->GetTransform().SetPosition(Vec3(0, 0, 6));
  emitter->AddComponent<engine::ParticleEmitter>();
  engine::RectTransform* canvas = AddCanvas();
  AddElement(canvas, {10, 10}, {100, 50})->Owner().AddComponent<engine::Image>();
  auto* label =
      AddElement(canvas, {10, 100}, {300, 80})->Owner().AddComponent<engine::RichTextLabel>();
  label->SetText("Resize サイズ");
  SDL_Window* native = SDL_GL_GetCurrentWindow();
  ASSERT_NE(native, nullptr);
  while (glGetError() != GL_NO_ERROR) {
  }
  for (const auto& [w, h] :
       {std::pair{1, 1}, std::pair{3, 1}, std::pair{1, 700}, std::pair{540, 960}}) {
    SDL_SetWindowSize(native, w, h);
    window_->PumpEvents();
    Frame();
    EXPECT_EQ(engine::Screen::Width(), window_->DrawableWidth()) << w << "x" << h;
    EXPECT_EQ(engine::Screen::Height(), window_->DrawableHeight()) << w << "x" << h;
    EXPECT_EQ(width_, w);
    EXPECT_EQ(height_, h);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << w << "x" << h;
  }
}

TEST_F(GlRenderTest, ScreenshotWritesAPng) {
  AddMesh(engine::PrimitiveShape::Box, Vec3(0, 0, 5), kRed);
  world_->RunFrame(1.0f / 60.0f);
  const testsupport::TempFolder folder;
  const auto path = folder / "shot.png";
  ASSERT_TRUE(window_->Screenshot(path.string()));
  std::ifstream in(path, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  EXPECT_GT(std::filesystem::file_size(path), 100u);
  std::filesystem::remove(path);
  // A path that cannot be written is one error line naming it and the reason.
  engine::LogCapture log;
  EXPECT_FALSE(window_->Screenshot("/nonexistent-dir/shot.png"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error,
                      std::string("cannot write \"/nonexistent-dir/shot.png\": ") +
                          std::strerror(ENOENT)),
            1);
}

}  // namespace
