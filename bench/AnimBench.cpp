// Per-frame cost of animation players cross-fading between two states, and proof that their
// steady frames allocate nothing: 100 objects, each switching state every half second with a
// 0.3 s blend, so most frames blend two clips of three curves on the object and a child.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/core/World.h"
#include "motion/AnimControllerT.h"
#include "support/FrameCost.h"

namespace {
using engine::AnimChannel;
using engine::EaseCurve;

enum class Pose { None, Bob, Spin };
const std::map<Pose, std::string> kPoseNames = {{Pose::Bob, "Bob"}, {Pose::Spin, "Spin"}};

engine::AnimationClipPtr MakeClip(float lift, float turn) {
  auto c = std::make_shared<engine::AnimationClip>();
  c->name = "bench";
  c->length = 1;
  c->loop = true;
  c->curves = {
      {"", AnimChannel::PositionY, EaseCurve({{0, 0}, {0.5f, lift}, {1, 0}})},
      {"Body", AnimChannel::EulerZ, EaseCurve::Linear(0, 0, 1, turn)},
      {"Body", AnimChannel::ScaleX, EaseCurve({{0, 1}, {0.25f, 1.2f}, {0.75f, 0.8f}, {1, 1}})}};
  return c;
}

struct Driver : engine::Behaviour {
  engine::AnimationPlayer* player = nullptr;
  std::optional<Generic::AnimController<Pose>> anim;
  float phase = 0;
  bool spin = false;

  void Start() override { anim.emplace(player, Pose::None, kPoseNames, 0); }
  void Update() override {
    anim->Update();
    phase += GetWorld().GetTime().DeltaTime();
    if (phase < 0.5f) return;
    phase -= 0.5f;
    spin = !spin;
    anim->SetAnimation(spin ? Pose::Spin : Pose::Bob, nullptr, false, 0.3f);
  }
};

void BM_AnimCrossFades(benchmark::State& state) {
  constexpr int kObjects = 100;
  constexpr int kFrames = 600;
  engine::World world;
  const engine::AnimationClipPtr bob = MakeClip(0.5f, 20);
  const engine::AnimationClipPtr spin = MakeClip(0.1f, 360);
  {
    engine::BuildScope scope(world);
    for (int i = 0; i < kObjects; ++i) {
      engine::SceneObject* o = world.CreateObject("animated");
      world.CreateObject("Body", &o->GetTransform());
      auto* player = o->AddComponent<engine::AnimationPlayer>();
      player->AddState("Bob", bob);
      player->AddState("Spin", spin);
      auto* driver = o->AddComponent<Driver>();
      driver->player = player;
      driver->phase = 0.5f * static_cast<float>(i) / kObjects;  // not all in step
    }
  }
  world.RunFrames(120);  // warm-up: bindings, starts, list capacities
  bench::MeasureFrames(state, kFrames, [&] { world.RunFrame(1.0f / 60.0f); });
}
BENCHMARK(BM_AnimCrossFades)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
