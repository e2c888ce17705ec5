// Level labels over a crowded course: 200 labels following anchors that move every frame, with
// the UI event system and a canvas in the loop. Steady-state frames must not touch the heap.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/text/RichTextLabel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "support/CountingAllocator.h"
#include "ui/UIFollowUpLabel.h"
#include "ui/UIFollowUpLabelManager.h"

namespace {

// Swings its anchor around a circle, like a top weaving down the course.
struct Weaver : engine::Behaviour {
  float phase = 0;
  engine::Vec3 centre{0};
  void Update() override {
    phase += 3.0f * GetWorld().GetTime().DeltaTime();
    GetTransform().SetPosition(centre + engine::Vec3(std::cos(phase), 0.5f * std::sin(phase), 0));
  }
};

void BM_FollowUpLabels(benchmark::State& state) {
  constexpr int kLabels = 200;
  constexpr int kFrames = 1000;
  engine::log::SetConsoleEnabled(false);
  engine::World world;
  world.AddService<engine::UiEventSystem>(world);
  engine::Templates::Register("Bench/Label", [](engine::World& w) {
    engine::BuildScope scope(w);
    auto* rect = engine::RectTransform::Create(w, "Label");
    auto* label = rect->Owner().AddComponent<UIFollowUpLabel>();
    for (int i = 0; i < 2; ++i) {
      auto* text = engine::RectTransform::Create(w, "Text", rect);
      label->m_TextList.emplace_back(text->Owner().AddComponent<engine::RichTextLabel>());
    }
    return &rect->Owner();
  });

  UIFollowUpLabelManager* manager;
  engine::Camera* camera;
  {
    engine::BuildScope scope(world);
    camera = world.CreateObject("Camera")->AddComponent<engine::Camera>();
    camera->GetTransform().SetPosition({0, 8, -12});
    camera->GetTransform().LookAt({0, 0, 20});
    engine::SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* layer = engine::RectTransform::Create(world, "Labels",
                                                canvas->GetComponent<engine::RectTransform>());
    layer->StretchToParent();
    manager = world.CreateObject("LabelManager")->AddComponent<UIFollowUpLabelManager>();
    manager->m_UiFollowUpLabelTemplate = "Bench/Label";
    manager->m_target = layer;
    manager->m_Camera = camera;
  }
  for (int i = 0; i < kLabels; ++i) {
    auto* anchor = world.CreateObject("Anchor")->AddComponent<Weaver>();
    anchor->centre = {static_cast<float>(i % 5) * 2.0f - 4.0f, 1.0f, static_cast<float>(i) * 0.5f};
    anchor->phase = static_cast<float>(i);
    UIFollowUpLabel* label = nullptr;
    if (!manager->TryGetLabel(label)) {
      state.SkipWithError("no label");
      return;
    }
    const int level = i % 30 + 1;
    using Settings = UIFollowUpLabel::TextSettingsData;
    label->Init(camera, &anchor->GetTransform(),
                {Settings(36, {255, 255, 255, 255}, 0.3f, {0, 0, 0, 255},
                          [level] { return "Lv." + std::to_string(level); }),
                 Settings(36, {255, 255, 255, 255}, 0.3f, {0, 0, 0, 255},
                          [] { return std::string("Lv."); })},
                i % 2 ? 0.1f : 0.0f);
    label->SetIsFollowUpActive(true);
  }
  manager->ActiveLabelsSort();
  manager->ActiveLabelsForceFollowUp();
  world.RunFrames(10);  // warm-up: starts, first queues

  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = bench::AllocationCount();
    world.RunFrames(kFrames);
    allocations += bench::AllocationCount() - before;
  }
  state.counters["ns_per_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kFrames,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * kFrames);
  engine::Templates::Clear();
}
BENCHMARK(BM_FollowUpLabels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
