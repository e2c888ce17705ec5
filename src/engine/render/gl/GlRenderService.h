#pragma once
// The OpenGL backend of the render service: each frame, every enabled camera of the world (by
// depth) draws the meshes, shadows, sprites and particles, then the canvases draw on top. Needs
// the GL context of a GameWindow to be current when it is made and while the world runs.
//
//   auto window = engine::GameWindow::Open();
//   auto* render = world.AddService<engine::gl::GlRenderService>();
//   if (!render->Ready()) ...  // the shaders did not build; the reason is logged
#include <memory>

#include "engine/render/RenderService.h"
#include "engine/render/gl/GlFrameStats.h"
#include "engine/render/gl/GlScenePass.h"
#include "engine/render/gl/GlTextures.h"
#include "engine/render/gl/GlUiPass.h"

namespace engine {
class Camera;
class Font;
class SdfTextGeometryProvider;
}  // namespace engine

namespace engine::gl {

class GlRenderService : public RenderService {
 public:
  // Null font: the game's default font (found through fontconfig).
  explicit GlRenderService(std::shared_ptr<Font> font = nullptr);
  ~GlRenderService() override;

  // False once a shader failed to build (the scene's are built after the first frame).
  bool Ready() const { return ready_; }
  const char* BackendName() const override { return "gl"; }
  void Render(World& world) override;

  // Counters of the last frame drawn.
  const GlFrameStats& LastFrameStats() const { return last_; }
  int DrawCallsLastFrame() const { return last_.drawCalls; }

  // Blocks until the GPU has finished every command so far (benchmarks, readbacks).
  void WaitForGpu();

  LightSettings& Light() { return light_; }
  GlTextures& Textures() { return textures_; }
  SdfTextGeometryProvider* TextProvider() { return text_.get(); }

 private:
  bool ready_ = false;
  LightSettings light_;
  GlTextures textures_;
  GlScenePass scene_;
  GlUiPass ui_;
  std::unique_ptr<SdfTextGeometryProvider> text_;
  std::vector<Camera*> cameras_;
  GlFrameStats frame_;
  GlFrameStats last_;
  int drawnFrames_ = 0;
};

}  // namespace engine::gl
