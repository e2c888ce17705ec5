// At exit the window (and its GL context) may close before the world that holds the renderer;
// the renderer's GL objects died with the context, and tearing it down must not call into GL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/GameWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlRenderService.h"

namespace {

TEST(GlShutdownTest, WorldOutlivingItsWindowTearsDownQuietly) {
  engine::log::SetConsoleEnabled(false);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::WindowSettings settings;
  settings.hidden = true;
  auto window = engine::GameWindow::Open(settings);
  if (!window) GTEST_SKIP() << "no offscreen GL context";
  auto world = std::make_unique<engine::World>();
  auto* render = world->AddService<engine::gl::GlRenderService>();
  ASSERT_TRUE(render->Ready());
  world->CreateObject("Camera")->AddComponent<engine::Camera>();
  engine::SceneObject* box = world->CreateObject("Box");
  box->GetTransform().SetPosition(engine::Vec3(0, 0, 5));
  box->AddComponent<engine::MeshRenderer>(engine::PrimitiveShape::Box, engine::Vec3(1));
  world->RunFrame(1.0f / 60.0f);
  EXPECT_EQ(render->DrawCallsLastFrame(), 1);
  window.reset();
  EXPECT_FALSE(engine::gl::HasCurrentContext());
  world.reset();  // would abort in the GL loader, or crash, if it deleted its objects
  engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

}  // namespace
