#include "engine/render/gl/GlRenderService.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/text/Font.h"
#include "engine/text/SdfTextGeometryProvider.h"

namespace engine::gl {

GlRenderService::GlRenderService(std::shared_ptr<Font> font) {
  textures_.Init();
  ready_ = scene_.Init() && ui_.Init();
  if (!font) font = Font::Default();
  text_ = std::make_unique<SdfTextGeometryProvider>(std::move(font));
  ITextGeometryProvider::SetCurrent(text_.get());
}

GlRenderService::~GlRenderService() {
  if (&ITextGeometryProvider::Current() == text_.get()) ITextGeometryProvider::SetCurrent(nullptr);
}

void GlRenderService::Render(World& world) {
  CountFrame();
  frame_ = {};
  if (!ready_) return;
  glViewport(0, 0, Screen::Width(), Screen::Height());

  using Clock = std::chrono::steady_clock;
  Clock::duration prepare{}, submit{};
  cameras_.clear();
  for (int i = 0; i < Camera::AllCamerasCount(); ++i) {
    Camera* c = Camera::GetCamera(i);
    if (c && &c->GetWorld() == &world && c->IsActiveAndEnabled()) cameras_.push_back(c);
  }
  // Insertion sort: stable, and unlike std::stable_sort it needs no scratch buffer.
  for (size_t i = 1; i < cameras_.size(); ++i)
    for (size_t j = i; j > 0 && cameras_[j]->Depth() < cameras_[j - 1]->Depth(); --j)
      std::swap(cameras_[j], cameras_[j - 1]);

  // The title's first frame has no camera: the scene's shaders are built once it has shown,
  // or before the first frame that draws 3D.
  if (!scene_.ProgramsBuilt() && (drawnFrames_ > 0 || !cameras_.empty()) &&
      !scene_.BuildPrograms()) {
    ready_ = false;
    return;
  }

  glDepthMask(GL_TRUE);
  if (cameras_.empty()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  for (size_t i = 0; i < cameras_.size(); ++i) {
    // The first camera clears the screen; later ones draw over it with fresh depth.
    if (i == 0) {
      const ColorF bg = cameras_[i]->BackgroundColor();
      glClearColor(bg.r, bg.g, bg.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else {
      glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    const auto t0 = Clock::now();
    scene_.Prepare(world, *cameras_[i]);
    const auto t1 = Clock::now();
    scene_.Submit(light_, textures_, frame_);
    prepare += t1 - t0;
    submit += Clock::now() - t1;
  }
  const auto u0 = Clock::now();
  ui_.Draw(world, textures_, text_.get(), frame_);
  const auto ui = Clock::now() - u0;
  submit += ui;
  // The first frames show, and read input, as soon as they can; the third, still under the
  // opening cover in a game, has the driver build the shaders of every kind of draw, so that the
  // first particle or see-through mesh of a race does not stall its frame.
  if (++drawnFrames_ == 3) scene_.Warm(textures_);
  frame_.cpuUiMs = std::chrono::duration<float, std::milli>(ui).count();
  frame_.cpuPrepareMs = std::chrono::duration<float, std::milli>(prepare).count();
  frame_.cpuSubmitMs = std::chrono::duration<float, std::milli>(submit).count();
  last_ = frame_;
}

void GlRenderService::WaitForGpu() {
  glFinish();
}

}  // namespace engine::gl
