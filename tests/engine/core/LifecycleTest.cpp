// The frame loop's promises: hook order within a frame, creation mid-frame, deactivation,
// deferred destruction and scene loads.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace {
using engine::World;

// Shared by Probe, ProbeService, Ticks and Updater, so entries from different sources land in one
// sequence and their relative order can be compared. It outlives each test, which is why the
// fixture clears it in SetUp.
std::vector<std::string> g_calls;

// Writes each hook to g_calls as "tag.Hook", so one comparison checks both which hooks ran and in
// what order. FixedUpdate stays out of the log unless logFixed is set, which keeps expected lists
// free of fixed steps a test does not care about.
class Probe : public engine::Behaviour {
 public:
  explicit Probe(std::string tag) : tag_(std::move(tag)) {}
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void FixedUpdate() override {
    if (logFixed) Log("FixedUpdate");
    if (onFixed) onFixed();
  }
  void Update() override {
    Log("Update");
    // Runs after the entry is written, so whatever the handler causes shows up behind this
    // component's own Update.
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
  std::function<void()> onUpdate;
  std::function<void()> onFixed;
  bool logFixed = false;

 private:
  void Log(const char* what) { g_calls.push_back(tag_ + "." + what); }
  std::string tag_;
};

class ProbeService : public engine::Service {
 public:
  void BeginFrame(World&) override { g_calls.push_back("svc.BeginFrame"); }
  void FixedStep(World&, float) override { g_calls.push_back("svc.FixedStep"); }
  void Render(World&) override { g_calls.push_back("svc.Render"); }
  // The scene name in the entry shows whether a requested load had already taken place when
  // EndFrame was called.
  void EndFrame(World& w) override { g_calls.push_back("svc.EndFrame " + w.ActiveSceneName()); }
};

// Never ends by itself: each resume logs the tag once, then NextFrame hands control back. The tag
// is taken by value so the coroutine keeps its own copy; a reference to the caller's temporary
// would dangle after the first suspension.
engine::Routine Ticks(std::string tag) {
  while (true) {
    g_calls.push_back(tag);
    co_await engine::NextFrame{};
  }
}

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  // Returns the log and leaves it empty. Tests also call it just to drop the entries of their
  // setup, so the next comparison holds only what followed.
  std::vector<std::string> Take() { return std::exchange(g_calls, {}); }
  World world;
};

using Calls = std::vector<std::string>;

// No frame is run here, so both entries must come from inside AddComponent.
TEST_F(LifecycleTest, AddingToActiveObjectWakesAndEnablesAtOnce) {
  auto* obj = world.CreateObject("a");
  obj->AddComponent<Probe>("a");
  EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));
}

TEST_F(LifecycleTest, FirstFrameRunsStartBeforeFixedUpdateAndUpdate) {
  world.CreateObject("a")->AddComponent<Probe>("a")->logFixed = true;
  Take();
  // 0.02 s gives exactly one fixed step.
  world.RunFrame(0.02f);
  EXPECT_EQ(Take(), (Calls{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  world.RunFrame(0.01f);  // not enough for a fixed step
  // Start is absent the second time: it runs once, not once per frame.
  EXPECT_EQ(Take(), (Calls{"a.Update", "a.LateUpdate"}));
}

// One frame with every stage busy: input, a fixed step that creates a component, a routine,
// a destroy and a scene load requested in Update.
TEST_F(LifecycleTest, OneFrameRunsEveryStageInLoopOrder) {
  world.AddService<ProbeService>();
  world.RegisterScene("One", [](World& w) { w.CreateObject("a")->AddComponent<Probe>("a"); });
  world.RegisterScene("Two", [](World& w) { w.CreateObject("two")->AddComponent<Probe>("two"); });
  world.LoadSceneImmediate("One");
  // Must come before the keeper's probes are added: now the scene's own probe is the only one to
  // find.
  auto* a = world.FindObjectOfType<Probe>();
  auto* keeper = world.CreateObject("keeper");
  keeper->AddComponent<Probe>("k");
  auto* doomed = keeper->AddComponent<Probe>("d");
  // Keeps k through the load to Two, and makes sure d ends because of Destroy and not because of
  // the scene change.
  world.DontDestroyOnLoad(keeper);
  world.RunFrame(0.01f);  // everything started, no fixed step yet
  a->StartRoutine(Ticks("a.routine"));
  a->logFixed = true;
  // b is created during the fixed step, before the frame starts new components, so b.Start and
  // b.Update still come in this same frame. It is made persistent because otherwise the scene load
  // would add its OnDisable and OnDestroy to the list.
  a->onFixed = [&] {
    auto* b = world.CreateObject("b");
    world.DontDestroyOnLoad(b);
    b->AddComponent<Probe>("b");
    a->onFixed = nullptr;
  };
  a->onUpdate = [&] {
    world.Destroy(doomed);
    world.LoadScene("Two");
    a->onUpdate = nullptr;
  };
  Take();
  world.RunFrame(0.02f);  // 0.01 carried + 0.02: one fixed step
  // d has no Update because a, which comes earlier, asks for its destruction first; its closing
  // hooks wait until after Render. Then scene One's a ends, Two is built, and EndFrame already
  // sees the new scene's name.
  EXPECT_EQ(Take(), (Calls{"svc.BeginFrame",  "a.FixedUpdate", "b.Awake",      "b.OnEnable",
                           "svc.FixedStep",   "b.Start",       "a.Update",     "k.Update",
                           "b.Update",        "a.routine",     "a.LateUpdate", "k.LateUpdate",
                           "b.LateUpdate",    "svc.Render",    "d.OnDisable",  "d.OnDestroy",
                           "a.OnDisable",     "a.OnDestroy",   "two.Awake",    "two.OnEnable",
                           "svc.EndFrame Two"}));
}

// Awake and OnEnable run at once inside a.Update, but the new component gets neither Update nor
// LateUpdate in that frame, because its Start has not run yet.
TEST_F(LifecycleTest, ComponentCreatedDuringUpdateStartsNextFrame) {
  auto* obj = world.CreateObject("a");
  auto* a = obj->AddComponent<Probe>("a");
  world.RunFrame(0.01f);
  a->onUpdate = [&] {
    world.CreateObject("b")->AddComponent<Probe>("b");
    a->onUpdate = nullptr;
  };
  Take();
  world.RunFrame(0.01f);
  EXPECT_EQ(Take(), (Calls{"a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"}));
  world.RunFrame(0.01f);
  EXPECT_EQ(Take(), (Calls{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

// Only Update of its own; the frame loop stops visiting the hooks it left alone.
class Updater : public engine::Behaviour {
 public:
  explicit Updater(std::string tag) : tag_(std::move(tag)) {}
  void Update() override { g_calls.push_back(tag_ + ".Update"); }

 private:
  std::string tag_;
};
// Overrides no hook. Placed between the others, it shows that a component without hooks does not
// disturb their order.
class Inert : public engine::Behaviour {};

TEST_F(LifecycleTest, HooksRunInCreationOrderWhateverHooksTheOthersLack) {
  auto* obj = world.CreateObject("o");
  obj->AddComponent<Updater>("a");
  obj->AddComponent<Inert>();
  obj->AddComponent<Probe>("p");
  auto* late = obj->AddComponent<Updater>("late");
  late->SetEnabled(false);
  obj->AddComponent<Inert>();
  obj->AddComponent<Updater>("z");
  // Two frames with late switched off, so it has to be put back in its place later and not merely
  // left there.
  world.RunFrames(2, 0.01f);
  Take();
  late->SetEnabled(true);
  world.RunFrame(0.01f);
  // late returns between p and z, where it was created, and not at the end of the list.
  EXPECT_EQ(Take(), (Calls{"a.Update", "p.Update", "late.Update", "z.Update", "p.LateUpdate"}));
  // Switches every component off for a whole frame and on again together; the order must come out
  // the same as before.
  obj->SetActive(false);
  world.RunFrame(0.01f);
  obj->SetActive(true);
  Take();
  world.RunFrame(0.01f);
  EXPECT_EQ(Take(), (Calls{"a.Update", "p.Update", "late.Update", "z.Update", "p.LateUpdate"}));
}

// Switched on and off from inside a hook: one switched on later in creation order runs in that
// same hook, one earlier waits for the next hook, and none runs twice or out of order.
TEST_F(LifecycleTest, ComponentsSwitchedDuringAHookKeepTheirTurn) {
  auto* obj = world.CreateObject("o");
  Probe* p[4];
  const char* tags[] = {"a", "b", "c", "d"};
  for (int i = 0; i < 4; ++i) p[i] = obj->AddComponent<Probe>(tags[i]);
  world.RunFrame(0.01f);
  // b and d sit out a whole frame, so they have left the lists.
  p[1]->SetEnabled(false);
  p[3]->SetEnabled(false);
  world.RunFrame(0.01f);
  // d comes after a, so its turn in this Update is still ahead and it runs at once.
  p[0]->onUpdate = [&] { p[3]->SetEnabled(true); };
  // b comes before c, so its turn in this Update has passed; its first hook is LateUpdate, where
  // it is back ahead of c.
  p[2]->onUpdate = [&] { p[1]->SetEnabled(true); };
  Take();
  world.RunFrame(0.01f);
  EXPECT_EQ(Take(), (Calls{"a.Update", "d.OnEnable", "c.Update", "b.OnEnable", "d.Update",
                           "a.LateUpdate", "b.LateUpdate", "c.LateUpdate", "d.LateUpdate"}));
  // Off just before the frame and back on within it, before its late turn.
  p[0]->onUpdate = nullptr;
  // c's handler is still set and switches b on again after b's turn, so b misses this Update but
  // not LateUpdate. The log was not emptied in between, hence the leading b.OnDisable.
  p[1]->SetEnabled(false);
  world.RunFrame(0.01f);
  EXPECT_EQ(Take(), (Calls{"b.OnDisable", "a.Update", "c.Update", "b.OnEnable", "d.Update",
                           "a.LateUpdate", "b.LateUpdate", "c.LateUpdate", "d.LateUpdate"}));
  p[2]->onUpdate = nullptr;
  // With no handler left, each of the four must appear once per hook, which would show a double
  // entry left by the switching.
  world.RunFrame(0.01f);
  EXPECT_EQ(Take(), (Calls{"a.Update", "b.Update", "c.Update", "d.Update", "a.LateUpdate",
                           "b.LateUpdate", "c.LateUpdate", "d.LateUpdate"}));
}

// The child's own flag stays true while its parent is off, so switching the parent on is enough to
// bring it back. That gives OnEnable but no second Awake or Start.
TEST_F(LifecycleTest, DeactivatingAParentStopsChildrenAndReactivationDoesNotRestart) {
  auto* parent = world.CreateObject("p");
  auto* child = world.CreateObject("c", &parent->GetTransform());
  child->AddComponent<Probe>("c");
  world.RunFrame(0.01f);
  Take();
  parent->SetActive(false);
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
  world.RunFrame(0.01f);
  EXPECT_EQ(Take(), (Calls{"c.OnDisable"}));
  parent->SetActive(true);
  world.RunFrame(0.01f);
  EXPECT_EQ(Take(), (Calls{"c.OnEnable", "c.Update", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedInactiveWakesOnFirstActivation) {
  engine::SceneObject* obj;
  {
    // The scope closes with the object already inactive, so neither its end nor the next frame
    // wakes anything. SetActive(true) later does so at once, without a frame.
    engine::BuildScope scope(world);
    obj = world.CreateObject("a");
    obj->SetActive(false);
    obj->AddComponent<Probe>("a");
  }
  world.RunFrame(0.01f);
  EXPECT_TRUE(Take().empty());
  obj->SetActive(true);
  EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));
}

TEST_F(LifecycleTest, BuildScopeDefersAwakeUntilFieldsAreSet) {
  struct Reader : engine::Behaviour {
    int authored = 0;
    // Starts at -1 to tell "Awake has not run" from "Awake ran too early", which would leave the
    // unset 0 here.
    int seenInAwake = -1;
    void Awake() override { seenInAwake = authored; }
  };
  Reader* r;
  {
    engine::BuildScope scope(world);
    r = world.CreateObject("r")->AddComponent<Reader>();
    r->authored = 7;
    EXPECT_EQ(r->seenInAwake, -1);
  }
  EXPECT_EQ(r->seenInAwake, 7);
}

// Switched off before its first frame, the component is awake but still owed its Start, which
// comes in the first frame after it is enabled, ahead of Update.
TEST_F(LifecycleTest, DisabledComponentSkipsStartUntilEnabled) {
  auto* p = world.CreateObject("a")->AddComponent<Probe>("a");
  p->SetEnabled(false);
  world.RunFrame(0.01f);
  EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  p->SetEnabled(true);
  world.RunFrame(0.01f);
  EXPECT_EQ(Take(), (Calls{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndRefsGoNull) {
  auto* parent = world.CreateObject("p");
  auto* pa = parent->AddComponent<Probe>("p");
  auto* child = world.CreateObject("c", &parent->GetTransform());
  child->AddComponent<Probe>("c");
  // The raw pointers dangle once the frame has ended; only the Refs can still be asked whether
  // their targets exist.
  engine::Ref<Probe> ref(pa);
  engine::Ref<engine::SceneObject> childRef(child);
  world.RunFrame(0.01f);
  Take();
  pa->onUpdate = [&] {
    world.Destroy(parent);
    EXPECT_TRUE(ref);  // still there until the frame ends
  };
  world.RunFrame(0.01f);
  // Children leave first; nothing runs on the destroyed tree after the request.
  EXPECT_EQ(Take(),
            (Calls{"p.Update", "c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsItsObject) {
  auto* obj = world.CreateObject("a");
  auto* a = obj->AddComponent<Probe>("a");
  obj->AddComponent<Probe>("b");
  world.RunFrame(0.01f);
  Take();
  // Asked for between frames, so a gets no hook of the next frame except its closing ones, which
  // still wait until b has had its LateUpdate.
  world.Destroy(a);
  world.RunFrame(0.01f);
  EXPECT_EQ(Take(), (Calls{"b.Update", "b.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(obj->Components().size(), 1u);
}

TEST_F(LifecycleTest, SceneLoadReplacesAllButPersistentObjects) {
  world.RegisterScene("One", [](World& w) { w.CreateObject("one")->AddComponent<Probe>("one"); });
  world.RegisterScene("Two", [](World& w) { w.CreateObject("two")->AddComponent<Probe>("two"); });
  world.LoadSceneImmediate("One");
  auto* keeper = world.CreateObject("keeper");
  keeper->AddComponent<Probe>("keep");
  world.DontDestroyOnLoad(keeper);
  world.RunFrame(0.01f);
  Take();
  world.LoadScene("Two");
  EXPECT_EQ(world.ActiveSceneName(), "One");  // only at the end of the frame
  world.RunFrame(0.01f);
  // The old scene is torn down before the new one is built, so one.OnDestroy comes before
  // two.Awake. The keeper gets no closing hooks and, with the new object, makes the count of 2.
  EXPECT_EQ(Take(), (Calls{"one.Update", "keep.Update", "one.LateUpdate", "keep.LateUpdate",
                           "one.OnDisable", "one.OnDestroy", "two.Awake", "two.OnEnable"}));
  EXPECT_EQ(world.ActiveSceneName(), "Two");
  EXPECT_EQ(world.ObjectCount(), 2u);
}

TEST_F(LifecycleTest, UnknownSceneIsLoggedAndChangesNothing) {
  engine::LogCapture logs;
  world.CreateObject("a");
  // The object is not persistent, so a load that cleared the world before looking up the name
  // would leave a count of 0.
  world.LoadSceneImmediate("Nowhere");
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "Nowhere"));
  EXPECT_EQ(world.ObjectCount(), 1u);
}

// The inactive probe was created first, so the search has to pass over it to reach b.
TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveObjects) {
  auto* a = world.CreateObject("a");
  a->AddComponent<Probe>("a");
  a->SetActive(false);
  EXPECT_EQ(world.FindObjectOfType<Probe>(), nullptr);
  auto* b = world.CreateObject("b")->AddComponent<Probe>("b");
  EXPECT_EQ(world.FindObjectOfType<Probe>(), b);
}

}  // namespace
