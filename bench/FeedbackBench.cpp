// Feedback cost per frame: 20 effects kept playing (every one that ends is played again at once)
// for 1,000 frames, with the shipped effect templates, alone and under 200 level labels that
// follow moving anchors. Steady-state frames must not touch the heap: effects are reused by both
// managers, particles live in preallocated arrays, labels rebuild in place.
#include <benchmark/benchmark.h>

#include <array>

#include "content/EffectTemplates.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "feedback/Effect/EffectManager.h"
#include "feedback/EffectManagment/EffectManager.h"
#include "support/FrameCost.h"
#include "support/LabelCrowd.h"

namespace {

constexpr int kEffects = 20;
constexpr int kWallBreaks = 4;  // through the effect-player pools; the rest are common effects

struct Scene {
  engine::World world;
  Common::EffectManagment::EffectManager* common = nullptr;
  Effect::EffectManager* players = nullptr;
  std::array<engine::Ref<engine::Behaviour>, kEffects> slots;
  std::array<engine::Transform*, 2> tops{};

  bool labelsReady = true;

  explicit Scene(int labels) {
    content::RegisterEffectTemplates();
    auto* managers = world.CreateObject("Managers");
    common = content::AddEffectManager(*managers);
    players = content::AddEffectPlayerManager(*managers);
    tops[0] = &world.CreateObject("PlayerTop")->GetTransform();
    tops[1] = &world.CreateObject("ComTop")->GetTransform();
    if (labels > 0) labelsReady = bench::AddLabelCrowd(world, labels);
  }

  // Plays slot i again if its effect has ended.
  void Refill(int i) {
    engine::Behaviour* current = slots[i].Get();
    if (current && current->Owner().ActiveSelf()) return;
    const engine::Vec3 at(static_cast<float>(i % 5) * 2.0f, 0, static_cast<float>(i / 5) * 3.0f);
    if (i < kWallBreaks) {
      auto* p = players->Play(Effect::EffectType::WallBreak, at, nullptr);
      if (p) p->SetColor({0.9f, 0.3f, 0.2f, 1});
      slots[i].Reset(p);
      return;
    }
    using T = EffectParam::EffectType;
    constexpr std::array<T, 5> kTypes{T::MaterialGetting, T::BridgeObjectBreak,
                                      T::SpinningTopCollide, T::SpinningTopPlayerLevelUp,
                                      T::SpinningTopComLevelUp};
    const T type = kTypes[i % kTypes.size()];
    engine::Transform* parent = type == T::SpinningTopPlayerLevelUp ? tops[0]
                                : type == T::SpinningTopComLevelUp  ? tops[1]
                                                                    : nullptr;
    slots[i].Reset(common->PlayEffect(type, at, parent, 0));
  }
  void Frame() {
    for (int i = 0; i < kEffects; ++i) Refill(i);
    world.RunFrame(1.0f / 60.0f);
  }
};

void BM_EffectFrames(benchmark::State& state) {
  constexpr int kFrames = 1000;
  engine::log::SetConsoleEnabled(false);
  Scene scene(static_cast<int>(state.range(0)));
  if (!scene.labelsReady) {
    state.SkipWithError("no label");
    return;
  }
  // Warm-up: every pool reaches the most effects of its type that ever overlap.
  for (int i = 0; i < 600; ++i) scene.Frame();
  bench::MeasureFrames(state, kFrames, [&] { scene.Frame(); });
}
BENCHMARK(BM_EffectFrames)->ArgName("labels")->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
