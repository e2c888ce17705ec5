// Per-frame cost of the motion helpers and state machines, and proof that their steady-state
// frames allocate nothing: looping sequences, restarting pops and tilts, pool churn, state changes.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/EaseCurve.h"
#include "engine/core/World.h"
#include "framework/StateFuncManager.h"
#include "motion/ObjectPopup.h"
#include "motion/ObjectTilt.h"
#include "motion/RepetitiveAffectedObjectTransform.h"
#include "motion/Scaler.h"
#include "motion/SceneObjectPool.h"
#include "support/CountingAllocator.h"

namespace {

// Builds 200 movers, each with a pop, a tilt, a looping scale sequence, a scaler, a private pool
// and a Driver holding raw pointers to them. The Driver restarts whatever has finished and cycles
// two pooled objects every frame. After a warm-up, allocations are counted around blocks of 500
// frames and averaged per frame.
struct Pooled : engine::Behaviour {};

// Restarts every motion as soon as it ends and churns a pool, like a busy race.
struct Driver : engine::Behaviour {
  ObjectPopup* pop = nullptr;
  ObjectTilt* tilt = nullptr;
  Scaler* scaler = nullptr;
  SceneObjectPool<Pooled>* pool = nullptr;
  std::optional<StateFuncManager<int>> flow;
  int frame = 0;

  void Start() override {
    // State 1 moves to 2 when frame is a multiple of 3. State 2 holds until BeforeFrameState()
    // also reports 2, then returns to 1, so transitions keep happening throughout the run.
    flow.emplace(0, StateFuncManager<int>::StateTable{
                        {1, [this] { return frame % 3 == 0 ? 2 : 1; }},
                        {2, [this] { return flow->BeforeFrameState() != 2 ? 2 : 1; }}});
    flow->ChangeState(1);
  }
  void Update() override {
    // Incremented before flow->Update(), because the state functions read it: the first Update
    // sees frame 1.
    ++frame;
    flow->Update();
    if (!pop->IsPopup()) pop->StartPopup();
    if (!tilt->IsTilting()) tilt->StartTilt(engine::Vec3(0, 0, frame % 2 ? 1.0f : -1.0f));
    if (!scaler->IsScaling()) scaler->StartScaleing(1.5f, 0.3f);
    // Both are taken before either is released, so two are out at once; releasing a first could
    // let b reuse it.
    Pooled* a = pool->GetInstance();
    Pooled* b = pool->GetInstance();
    pool->Release(a);
    pool->Release(b);
  }
};

void BM_MotionFrames(benchmark::State& state) {
  constexpr int kMovers = 200;
  constexpr int kFrames = 500;
  engine::World world;
  // Drivers keep raw pool pointers, so each pool is held by unique_ptr: its address stays fixed
  // when the vector grows.
  std::vector<std::unique_ptr<SceneObjectPool<Pooled>>> pools;
  {
    engine::BuildScope scope(world);
    for (int i = 0; i < kMovers; ++i) {
      engine::SceneObject* o = world.CreateObject("mover");
      auto* pop = o->AddComponent<ObjectPopup>();
      pop->_posCurve.Y = engine::EaseCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
      pop->_time = 0.4f;
      auto* tilt = o->AddComponent<ObjectTilt>();
      tilt->m_TiltAngle = 15;
      tilt->m_TiltTime = 0.2f;
      auto* seq = o->AddComponent<RepetitiveAffectedObjectTransform>();
      seq->m_Affected = RepetitiveAffectedObjectTransform::Affected::Scale;
      seq->m_IsLoop = true;
      seq->m_ActiveOnAwake = true;
      seq->m_ValueDataList = {{engine::Vec3(1), engine::EaseCurve::Linear(0, 0, 0.25f, 1)},
                              {engine::Vec3(2), engine::EaseCurve::EaseInOut(0, 0, 0.25f, 1)}};
      auto* scaler = o->AddComponent<Scaler>();
      pools.push_back(std::make_unique<SceneObjectPool<Pooled>>(
          [&world] { return world.CreateObject("pooled")->AddComponent<Pooled>(); }));
      // These pointers must all be set before frames run, since Driver::Update uses them without
      // null checks.
      auto* d = o->AddComponent<Driver>();
      d->pop = pop;
      d->tilt = tilt;
      d->scaler = scaler;
      d->pool = pools.back().get();
    }
  }
  // Init after wake-up, as the enemies do.
  std::vector<ObjectPopup*> pops;
  world.FindObjectsOfType(pops);
  for (ObjectPopup* p : pops) p->Init();
  world.RunFrames(60);  // warm-up: starts, pool instances, list capacities
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = bench::AllocationCount();
    world.RunFrames(kFrames);
    allocations += bench::AllocationCount() - before;
  }
  // Averaged over every measured frame: 1,000 allocations in two iterations of 500 frames would
  // report 1.
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * kFrames);
  // Seconds per frame for all 200 movers together, not per mover.
  state.counters["frame_time"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kFrames,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_MotionFrames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
