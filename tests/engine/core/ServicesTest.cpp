// Time, routines, events, resources, templates and random numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "support/AssetsDirGuard.h"
#include "support/TempFolder.h"

namespace {
using namespace engine;

struct Host : Behaviour {};

TEST(TimeTest, DeltaIsCappedAndScaledAndFixedStepsCarryTheRemainder) {
  World world;
  struct Counter : Behaviour {
    int fixed = 0;
    float seenDelta = 0;
    void FixedUpdate() override {
      ++fixed;
      seenDelta = GetWorld().GetTime().DeltaTime();
    }
  };
  auto* c = world.CreateObject("c")->AddComponent<Counter>();
  world.RunFrame(1.0f);  // capped at 1/3 s -> 16 steps
  EXPECT_FLOAT_EQ(world.GetTime().UnscaledDeltaTime(), 1.0f / 3.0f);
  // 0.3333 / 0.02 gives 16 whole steps, and 0.3333 - 0.32 = 0.0133 s is left for later frames.
  EXPECT_EQ(c->fixed, 16);
  // Inside FixedUpdate, DeltaTime reports the fixed step, not the length of the frame.
  EXPECT_FLOAT_EQ(c->seenDelta, 0.02f);
  c->fixed = 0;
  world.GetTime().SetTimeScale(0.5f);
  world.RunFrames(6, 1.0f / 60.0f);  // 0.05 s of game time -> 2 steps, 0.01 carried
  // 0.0133 + 0.05 = 0.0633 s holds 3 steps of 0.02 and leaves 0.0033, too little for another once
  // time stops.
  EXPECT_EQ(c->fixed, 3);            // plus the 1/3 s frame's remainder of 0.0133
  world.GetTime().SetTimeScale(0);
  c->fixed = 0;
  world.RunFrames(10);
  EXPECT_EQ(c->fixed, 0);
  EXPECT_FLOAT_EQ(world.GetTime().DeltaTime(), 0);
  EXPECT_GT(world.GetTime().UnscaledDeltaTime(), 0);
}

// Keeps a reference to `out` across its waits, so the vector must outlive the running routine.
Routine Steps(std::vector<int>& out, float seconds) {
  out.push_back(1);
  co_await NextFrame{};
  out.push_back(2);
  co_await WaitSeconds{seconds};
  out.push_back(3);
}

Routine Parent(std::vector<int>& out) {
  out.push_back(0);
  // Awaiting a routine starts it at once, so 1 lands in the same StartRoutine call as 0; 4 follows
  // only after Steps has finished.
  co_await Steps(out, 0.1f);
  out.push_back(4);
}

TEST(RoutineTest, RunsToFirstWaitAtOnceThenOnLaterFrames) {
  World world;
  auto* host = world.CreateObject("h")->AddComponent<Host>();
  std::vector<int> out;
  host->StartRoutine(Parent(out));
  EXPECT_EQ(out, (std::vector<int>{0, 1}));
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(out, (std::vector<int>{0, 1, 2}));
  // The wait begins in the frame that pushed 2. Five frames fall short of 0.1 s and seven, 0.117
  // s, are past it; six would land on 0.1 itself, where rounding decides.
  world.RunFrames(5);  // 0.083 s
  EXPECT_EQ(out.size(), 3u);
  world.RunFrames(2);
  EXPECT_EQ(out, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(RoutineTest, ScaledWaitStopsWithTimeScaleAndRealWaitDoesNot) {
  World world;
  auto* host = world.CreateObject("h")->AddComponent<Host>();
  bool scaledDone = false, realDone = false;
  // A coroutine lambda reaches its captures through the lambda object, so `scaled` and `real` are
  // named variables that stay alive while the routines run.
  auto scaled = [&]() -> Routine {
    co_await WaitSeconds{0.1f};
    scaledDone = true;
  };
  auto real = [&]() -> Routine {
    co_await WaitRealSeconds{0.1f};
    realDone = true;
  };
  host->StartRoutine(scaled());
  host->StartRoutine(real());
  world.GetTime().SetTimeScale(0);
  world.RunFrames(30);
  EXPECT_FALSE(scaledDone);
  EXPECT_TRUE(realDone);
}

TEST(RoutineTest, StopsWhenOwnerIsDeactivatedOrDestroyed) {
  World world;
  auto* obj = world.CreateObject("h");
  auto* host = obj->AddComponent<Host>();
  int ticks = 0;
  auto forever = [&]() -> Routine {
    while (true) {
      ++ticks;
      co_await NextFrame{};
    }
  };
  host->StartRoutine(forever());
  world.RunFrames(3);
  // One tick inside StartRoutine plus one for each of the three frames.
  EXPECT_EQ(ticks, 4);
  obj->SetActive(false);
  world.RunFrames(3);
  EXPECT_EQ(ticks, 4);
  // Turning the object back on does not resume the stopped routine. Only the new one ticks: once
  // at its start (5) and once in the frame that ends with the destruction (6).
  obj->SetActive(true);
  host->StartRoutine(forever());
  world.Destroy(obj);  // the routine still ticks in this frame, which ends with the destruction
  world.RunFrames(3);
  EXPECT_EQ(ticks, 6);
}

TEST(EventTest, RaisesToListenersAndToleratesChangesWhileRaising) {
  Event<int> e;
  std::vector<int> got;
  // Declared ahead of the first listener, which captures it by reference and reads it during the
  // raise, after the real handle has been stored.
  EventHandle second = 0;
  const EventHandle first = e.Add([&](int v) {
    got.push_back(v);
    e.Remove(second);  // removed listener is skipped in this raise
    e.Add([&](int v2) { got.push_back(100 + v2); });
  });
  second = e.Add([&](int v) { got.push_back(-v); });
  // The listener added during this raise waits for the next one, so 101 must not show up in the
  // list.
  e.Raise(1);
  EXPECT_EQ(got, (std::vector<int>{1}));
  e.Remove(first);
  got.clear();
  e.Raise(2);
  EXPECT_EQ(got, (std::vector<int>{102}));
  EXPECT_EQ(e.ListenerCount(), 1);
}

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override { folder.Write("Data/Table.json", "{\"a\":1}"); }
  // Members are built in this order and destroyed in reverse. `dir` refers to the folder's path
  // and the guard takes `dir`, so the folder has to come first and go last.
  testsupport::TempFolder folder;
  const std::filesystem::path& dir = folder.Path();
  testsupport::AssetsDirGuard assets{dir};
};

TEST_F(ResourcesTest, LoadsByPathWithoutExtension) {
  EXPECT_EQ(Resources::LoadText("Data/Table").value_or(""), "{\"a\":1}");
}

TEST_F(ResourcesTest, MissingOrEscapingPathsAreErrorsNamingThePath) {
  LogCapture logs;
  for (const char* path : {"Data/Missing", "../etc/passwd", "/etc/passwd", ""}) {
    EXPECT_FALSE(Resources::LoadText(path).has_value()) << path;
  }
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "Data/Missing: not found"));
  EXPECT_EQ(logs.Count(LogLevel::Error, "not a path inside the assets folder"), 3);
  EXPECT_EQ(logs.Count(LogLevel::Error), 4);
}

TEST_F(ResourcesTest, AsyncLoadCompletesOnALaterFrame) {
  World world;
  auto req = Resources::LoadTextAsync("Data/Table");
  EXPECT_FALSE(req->IsDone());
  world.RunFrame(0.01f);
  EXPECT_TRUE(req->IsDone());
  EXPECT_TRUE(req->Text().has_value());
}

TEST(TemplatesTest, InstantiateUnderParentKeepsLocalPlacementAndWakesAfterBuild) {
  World world;
  struct Marker : Behaviour {
    // `seen` tells when Awake ran: -1 not at all, 0 before the builder set `authored`, 5 after it.
    int authored = 0, seen = -1;
    void Awake() override { seen = authored; }
  };
  Templates::Register("Test/Thing", [](World& w) {
    auto* o = w.CreateObject("Thing");
    o->GetTransform().SetLocalPosition({1, 2, 3});
    o->AddComponent<Marker>()->authored = 5;
    return o;
  });
  auto* parent = world.CreateObject("p");
  parent->GetTransform().SetPosition({10, 0, 0});
  auto* thing = Templates::Instantiate("Test/Thing", &parent->GetTransform());
  ASSERT_NE(thing, nullptr);
  EXPECT_EQ(thing->GetTransform().LocalPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(thing->GetTransform().Position(), Vec3(11, 2, 3));
  EXPECT_EQ(thing->GetComponent<Marker>()->seen, 5);
  LogCapture logs;
  EXPECT_EQ(Templates::Instantiate("Test/Unknown"), nullptr);
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "Test/Unknown"));
}

TEST(RandomTest, RangesAndSeeding) {
  Random::Seed(7);
  const int first = Random::Range(0, 1000);
  Random::Seed(7);
  EXPECT_EQ(Random::Range(0, 1000), first);
  // An empty or reversed integer range returns its first argument.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
  bool sawMax = false;
  for (int i = 0; i < 2000; ++i) {
    // The integer top is excluded, so draws run from -3 to 2, and 2 has to turn up within 2000
    // tries. The float range may return its upper end.
    const int v = Random::Range(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 3);
    const float f = Random::Range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
    sawMax |= v == 2;
  }
  EXPECT_TRUE(sawMax);
  EXPECT_NE(Random::NewKeyString(), Random::NewKeyString());
  EXPECT_EQ(Random::NewKeyString().size(), 32u);
}

TEST(RandomTest, FloatRangeReachesItsTopButNeverPassesIt) {
  // Ends whose difference rounds: a raw lerp at the top draw lands an ulp above `hi`. This seed
  // draws the top value within the loop.
  const float lo = -82.9911575f, hi = 65.9206696f;
  // The seed is tied to the generator's sequence: if that changes, a seed that draws the top value
  // within 200000 tries has to be found again.
  Random::Seed(116);
  float highest = lo;
  for (int i = 0; i < 200000; ++i) {
    const float f = Random::Range(lo, hi);
    ASSERT_GE(f, lo);
    ASSERT_LE(f, hi);
    highest = std::max(highest, f);
  }
  EXPECT_EQ(highest, hi);
}

}  // namespace
