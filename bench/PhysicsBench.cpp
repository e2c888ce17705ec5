// Physics step cost on a race-sized scene: two driven spheres on a floor among ~100 static boxes
// and ~50 trigger volumes. Reports microseconds per step (trigger dispatch included) and heap
// allocations per steady step, from operator new and from the simulation library. The time
// column is the time of one step.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/CountingAllocator.h"

namespace {

using namespace engine;

class TriggerCounter : public Behaviour {
 public:
  int events = 0;
  void OnTriggerEnter(Collider&) override { ++events; }
  void OnTriggerStay(Collider&) override { ++events; }
  void OnTriggerExit(Collider&) override { ++events; }
};

SceneObject* StaticBox(World& world, Vec3 pos, Vec3 size, bool trigger) {
  SceneObject* obj = world.CreateObject(trigger ? "Trigger" : "Box");
  obj->GetTransform().SetPosition(pos);
  BuildScope scope(world);
  auto* box = obj->AddComponent<BoxCollider>();
  box->SetSize(size);
  box->SetIsTrigger(trigger);
  if (trigger) obj->AddComponent<TriggerCounter>();
  return obj;
}

Rigidbody* Racer(World& world, Vec3 pos) {
  SceneObject* obj = world.CreateObject("Racer");
  obj->GetTransform().SetPosition(pos);
  BuildScope scope(world);
  auto* rb = obj->AddComponent<Rigidbody>();
  rb->SetConstraints(kFreezeRotation);
  rb->SetCollisionDetection(CollisionDetectionMode::Continuous);
  obj->AddComponent<SphereCollider>()->SetRadius(0.5f);
  SceneObject* area = world.CreateObject("FightArea", &obj->GetTransform());
  auto* areaCollider = area->AddComponent<SphereCollider>();
  areaCollider->SetRadius(0.8f);
  areaCollider->SetIsTrigger(true);
  area->AddComponent<TriggerCounter>();
  return rb;
}

void BM_PhysicsStep(benchmark::State& state) {
  log::SetConsoleEnabled(false);
  World world;
  auto* physics = world.AddService<PhysicsWorld>();
  StaticBox(world, Vec3(0, -0.5f, 0), Vec3(12, 1, 120), false);
  // Side walls and scattered blocks: 100 static boxes besides the floor.
  for (int i = 0; i < 50; ++i) {
    StaticBox(world, Vec3(-5.5f, 0.5f, -60 + i * 2.4f), Vec3(1, 1, 2), false);
    StaticBox(world, Vec3(5.5f, 0.5f, -60 + i * 2.4f), Vec3(1, 1, 2), false);
  }
  // Materials along both lanes.
  for (int i = 0; i < 50; ++i)
    StaticBox(world, Vec3(i % 2 ? -2.0f : 2.0f, 0.5f, -50 + i * 2.0f), Vec3(0.6f), true);
  Rigidbody* racers[2] = {Racer(world, Vec3(-2, 0.5f, -50)), Racer(world, Vec3(2, 0.5f, -48))};

  float dir[2] = {1, 1};
  auto drive = [&] {
    for (int r = 0; r < 2; ++r) {
      const float z = racers[r]->Position().z;
      if (z > 50) dir[r] = -1;
      if (z < -50) dir[r] = 1;
      const Vec3 want(0, 0, 12 * dir[r]);
      const Vec3 v = racers[r]->Velocity();
      racers[r]->AddForce(want - v, ForceMode::Impulse);
    }
  };
  // Warm up: containers and pools reach their steady size.
  for (int i = 0; i < 200; ++i) {
    drive();
    physics->Step(0.02f);
  }

  const uint64_t newBefore = bench::AllocationCount();
  const uint64_t backendBefore = PhysicsWorld::BackendAllocationCount();
  int64_t steps = 0;
  for (auto _ : state) {
    drive();
    physics->Step(0.02f);
    ++steps;
  }
  const double newPerStep = double(bench::AllocationCount() - newBefore) / steps;
  const double backendPerStep =
      double(PhysicsWorld::BackendAllocationCount() - backendBefore) / steps;
  state.counters["allocs_per_step"] = newPerStep;
  state.counters["backend_allocs_per_step"] = backendPerStep;
  int events = 0;
  std::vector<TriggerCounter*> counters;
  world.FindObjectsOfType(counters);
  for (auto* c : counters) events += c->events;
  state.counters["trigger_events"] = events;
}
BENCHMARK(BM_PhysicsStep)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
