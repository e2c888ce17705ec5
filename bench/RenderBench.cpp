// A race-sized frame drawn offscreen at 540x960: ~300 mesh renderers of every shape, two shadow
// casters, a particle burst and a few UI elements. Reports the CPU time of submitting the frame,
// its draw calls and triangles (round_shapes:0 draws boxes only); a second benchmark waits for
// the software rasteriser too.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/GameWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ShadowCaster.h"
#include "engine/render/gl/GlRenderService.h"
#include "engine/text/RichTextLabel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/CountingAllocator.h"

namespace {

using engine::Vec3;

struct Scene {
  std::unique_ptr<engine::GameWindow> window;
  std::unique_ptr<engine::World> world;
  engine::gl::GlRenderService* render = nullptr;
  std::vector<engine::Transform*> spinning;
};

// `roundShapes` false: boxes only, which shows how much of the frame is the software
// rasteriser's geometry work on the round shapes' triangles.
std::unique_ptr<Scene> BuildScene(bool roundShapes) {
  engine::log::SetConsoleEnabled(false);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  auto scene = std::make_unique<Scene>();
  engine::WindowSettings settings;
  settings.hidden = true;
  scene->window = engine::GameWindow::Open(settings);
  if (!scene->window) return nullptr;
  scene->world = std::make_unique<engine::World>();
  engine::World& world = *scene->world;
  scene->render = world.AddService<engine::gl::GlRenderService>();

  engine::SceneObject* cam = world.CreateObject("Camera");
  cam->AddComponent<engine::Camera>();
  cam->GetTransform().SetPosition(Vec3(0, 6, -8));
  cam->GetTransform().LookAt(Vec3(0, 0, 10));

  // Course pieces, materials in two colours, walls and a few of every round shape.
  const engine::ColorF colours[] = {
      {0.9f, 0.3f, 0.2f, 1}, {0.2f, 0.5f, 0.9f, 1}, {0.85f, 0.85f, 0.8f, 1}, {0.9f, 0.8f, 0.2f, 1}};
  std::vector<engine::MaterialPtr> materials;
  for (const auto& c : colours) materials.push_back(std::make_shared<engine::Material>("m", c));
  for (int i = 0; i < 300; ++i) {
    const auto shape =
        roundShapes ? static_cast<engine::PrimitiveShape>(i % 7) : engine::PrimitiveShape::Box;
    engine::SceneObject* obj = world.CreateObject("Piece");
    obj->GetTransform().SetPosition(Vec3((i % 10) - 4.5f, 0.3f, (i / 10) * 1.5f));
    auto* r =
        obj->AddComponent<engine::MeshRenderer>(shape, Vec3(0.6f), materials[i % materials.size()]);
    // Tinting a few gives them their own material copies, as smashed walls do.
    if (i % 25 == 0) r->GetMaterial().SetColor({0.3f, 0.9f, 0.3f, 1});
    if (i % 3 == 0) scene->spinning.push_back(&obj->GetTransform());
  }
  for (int i = 0; i < 2; ++i) {
    engine::SceneObject* top = world.CreateObject("Top");
    top->GetTransform().SetPosition(Vec3(i * 2.0f - 1, 0.5f, 2));
    top->AddComponent<engine::MeshRenderer>(engine::PrimitiveShape::Cone, Vec3(1), materials[i]);
    top->AddComponent<engine::ShadowCaster>();
  }
  engine::ParticleSettings sparks;
  sparks.looping = true;
  sparks.rateOverTime = 60;
  sparks.maxParticles = 100;
  engine::SceneObject* fx = world.CreateObject("Sparks");
  fx->GetTransform().SetPosition(Vec3(0, 1, 4));
  fx->AddComponent<engine::ParticleEmitter>(sparks);

  engine::SceneObject* canvasObj = world.CreateObject("Canvas");
  auto* canvas = canvasObj->AddComponent<engine::RectTransform>();
  canvasObj->AddComponent<engine::Canvas>();
  for (int i = 0; i < 3; ++i) {
    auto* rect = engine::RectTransform::Create(world, "Label", canvas);
    rect->SetSizeDelta({300, 60});
    rect->SetAnchoredPosition({0, 300.0f - i * 80});
    auto* label = rect->Owner().AddComponent<engine::RichTextLabel>();
    label->SetText(i == 0 ? "Lv.12" : "ステージ 3");
    label->SetOutlineWidth(0.4f);
    auto* img = engine::RectTransform::Create(world, "Icon", canvas);
    img->SetSizeDelta({60, 60});
    img->SetAnchoredPosition({-200, 300.0f - i * 80});
    img->Owner().AddComponent<engine::Image>();
  }
  world.RunFrames(30);  // warm-up: starts, particles, glyphs, buffer sizes
  return scene;
}

void Spin(Scene& scene, float& angle) {
  angle += 3.0f;
  for (engine::Transform* t : scene.spinning) t->SetLocalEulerAngles(Vec3(0, angle, 0));
}

void BM_RenderSubmit(benchmark::State& state) {
  auto scene = BuildScene(state.range(0) != 0);
  if (!scene) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  float angle = 0;
  uint64_t allocations = 0;
  double prepareMs = 0, submitMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Spin(*scene, angle);
    scene->render->WaitForGpu();  // last frame's rasterising is not this frame's cost
    state.ResumeTiming();
    const uint64_t before = bench::AllocationCount();
    scene->render->Render(*scene->world);
    allocations += bench::AllocationCount() - before;
    prepareMs += scene->render->LastFrameStats().cpuPrepareMs;
    submitMs += scene->render->LastFrameStats().cpuSubmitMs;
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["prepare_ms"] = prepareMs / frames;
  state.counters["submit_ms"] = submitMs / frames;
  const auto& stats = scene->render->LastFrameStats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["mesh_instances"] = stats.meshInstances;
  state.counters["triangles"] = stats.triangles;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}
BENCHMARK(BM_RenderSubmit)->ArgName("round_shapes")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_RenderFrameFinished(benchmark::State& state) {
  auto scene = BuildScene(true);
  if (!scene) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  float angle = 0;
  for (auto _ : state) {
    Spin(*scene, angle);
    scene->render->Render(*scene->world);
    scene->render->WaitForGpu();
  }
  state.counters["draw_calls"] = scene->render->DrawCallsLastFrame();
}
BENCHMARK(BM_RenderFrameFinished)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
