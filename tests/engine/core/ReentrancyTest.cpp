// Lifecycle callbacks that change the scene under the world's feet: activation flipped from
// inside OnEnable/OnDisable, objects and components made during teardown, scene loads asked for
// in the middle of a frame or of another load.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {
using engine::SceneObject;
using engine::World;

// Where a call has both, the counter goes up before the callback runs, so a callback that
// re-enters the world already finds its own call counted. enables - disables is the number of
// OnEnable calls still open: 1 on an active object, 0 on an inactive one.
struct Hook : engine::Behaviour {
  std::function<void(Hook&)> onEnable, onDisable, onDestroy, onUpdate;
  int awakes = 0, enables = 0, disables = 0, destroys = 0;
  void Awake() override { ++awakes; }
  void OnEnable() override {
    ++enables;
    if (onEnable) onEnable(*this);
  }
  void OnDisable() override {
    ++disables;
    if (onDisable) onDisable(*this);
  }
  void OnDestroy() override {
    ++destroys;
    if (onDestroy) onDestroy(*this);
  }
  void Update() override {
    if (onUpdate) onUpdate(*this);
  }
};

TEST(ReentrancyTest, ChildrenChangedDuringActivationAllFollowTheirParent) {
  World world;
  auto* parent = world.CreateObject("parent");
  auto* elsewhere = world.CreateObject("elsewhere");
  std::vector<SceneObject*> kids;
  for (int i = 0; i < 4; ++i) {
    kids.push_back(world.CreateObject("kid", &parent->GetTransform()));
    auto* h = kids.back()->AddComponent<Hook>();
    // Showing the parent spawns siblings; hiding it sends every other kid elsewhere.
    h->onEnable = [&world, parent](Hook&) {
      // Bounds the growth of the child list: 11 children still get a twelfth, 12 get no more. The
      // spawned objects carry no Hook, so they spawn nothing themselves.
      if (parent->GetTransform().ChildCount() < 12)
        world.CreateObject("spawn", &parent->GetTransform());
    };
    // Kids 0 and 2 leave while SetActive(false) is still running, so the child list shrinks in the
    // middle of that call; kids 1 and 3 stay.
    if (i % 2 == 0)
      h->onDisable = [elsewhere](Hook& me) {
        me.GetTransform().SetParent(&elsewhere->GetTransform());
      };
  }
  world.RunFrame(0.01f);
  parent->SetActive(false);
  // Kids 0 and 2 now hang under an active object and must be active again, 1 and 3 must be
  // inactive. One OnDisable each means none was skipped or told twice when the list changed.
  for (SceneObject* kid : kids) {
    const bool underParent = kid->GetTransform().Parent() == &parent->GetTransform();
    EXPECT_EQ(kid->ActiveInHierarchy(), !underParent) << "a kid's state must match where it is";
    EXPECT_EQ(kid->GetComponent<Hook>()->disables, 1);
  }
  parent->SetActive(true);
  for (engine::Transform* t : parent->GetTransform().Children())
    EXPECT_TRUE(t->Object().ActiveInHierarchy()) << t->Object().Name();
}

TEST(ReentrancyTest, ActivationFlippedBackFromACallbackLeavesEveryComponentInStep) {
  World world;
  auto* obj = world.CreateObject("obj");
  auto* a = obj->AddComponent<Hook>();
  auto* b = obj->AddComponent<Hook>();
  obj->SetActive(false);
  // Set while the object is inactive, so it first fires in the SetActive(true) below and turns the
  // object off again before that call has returned.
  a->onEnable = [obj](Hook&) { obj->SetActive(false); };
  obj->SetActive(true);
  EXPECT_FALSE(obj->ActiveInHierarchy());
  // The difference is checked, not the totals: a component may get an extra OnEnable and OnDisable
  // pair or neither, as long as they balance.
  EXPECT_EQ(a->enables - a->disables, 0);
  EXPECT_EQ(b->enables - b->disables, 0) << "no OnEnable may stay open on an inactive object";

  a->onEnable = nullptr;
  obj->SetActive(true);
  EXPECT_EQ(b->enables - b->disables, 1);

  // The other way round: an OnDisable that turns its object back on.
  a->onDisable = [obj](Hook&) { obj->SetActive(true); };
  obj->SetActive(false);
  EXPECT_TRUE(obj->ActiveInHierarchy());
  EXPECT_EQ(a->enables - a->disables, 1);
  EXPECT_EQ(b->enables - b->disables, 1);
}

TEST(ReentrancyTest, WhatTeardownLeavesBehindGoesInTheSameFrame) {
  World world;
  auto* dying = world.CreateObject("dying");
  auto* other = world.CreateObject("other");
  auto* moved = world.CreateObject("moved", &dying->GetTransform());
  engine::Ref<Hook> late, lateComponent;
  dying->AddComponent<Hook>()->onDestroy = [&](Hook&) {
    late.Reset(world.CreateObject("late", &dying->GetTransform())->AddComponent<Hook>());
  };
  // `other` goes after `dying` in the same batch and adds to it once its teardown has run.
  other->AddComponent<Hook>()->onDestroy = [&](Hook&) {
    lateComponent.Reset(dying->AddComponent<Hook>());
    EXPECT_EQ(lateComponent->awakes, 0) << "a component on a torn-down object never wakes";
  };
  auto* movedHook = moved->AddComponent<Hook>();
  world.RunFrame(0.01f);

  // Destroy only marks. Both objects and the child stay usable until the coming frame removes
  // them, which is why `moved` can still be reparented here.
  world.Destroy(dying);
  world.Destroy(other);
  moved->GetTransform().SetParent(nullptr);  // was marked with its parent
  engine::Ref<SceneObject> movedRef(moved);
  world.RunFrame(0.01f);

  // Counts `late` too: an object made under a parent in teardown must not linger into another
  // frame. `moved` goes as well, since leaving the parent after the mark does not lift it.
  EXPECT_EQ(world.ObjectCount(), 0u);
  EXPECT_TRUE(world.Roots().empty());
  EXPECT_FALSE(late);
  EXPECT_FALSE(lateComponent);
  EXPECT_FALSE(movedRef);
  (void)movedHook;
}

TEST(ReentrancyTest, ObjectsMadeWhileTheWorldClosesAreTornDownToo) {
  int lateDestroys = 0;
  {
    World world;
    world.CreateObject("first")->AddComponent<Hook>()->onDestroy = [&](Hook& me) {
      me.GetWorld().CreateObject("late")->AddComponent<Hook>()->onDestroy = [&](Hook&) {
        ++lateDestroys;
      };
    };
  }
  EXPECT_EQ(lateDestroys, 1);
}

TEST(ReentrancyTest, WhatTheClosingSceneSpawnsDoesNotSurviveTheLoad) {
  World world;
  world.RegisterScene("Old", [](World& w) {
    w.CreateObject("old")->AddComponent<Hook>()->onDestroy = [](Hook& me) {
      me.GetWorld().CreateObject("spark")->AddComponent<Hook>();
    };
  });
  world.RegisterScene("New", [](World& w) { w.CreateObject("new"); });
  world.LoadSceneImmediate("Old");
  world.RunFrame(0.01f);
  // Only asks for the load. The swap happens during the next RunFrame, where tearing down "old"
  // makes "spark"; if that outlived its scene, Roots would hold two objects.
  world.LoadScene("New");
  world.RunFrame(0.01f);
  ASSERT_EQ(world.Roots().size(), 1u);
  EXPECT_EQ(world.Roots()[0]->Object().Name(), "new");
}

TEST(ReentrancyTest, ImmediateLoadInsideAFrameOrALoadWaitsForTheFrameEnd) {
  World world;
  int builds = 0;
  world.RegisterScene("Big", [](World& w) {
    for (int i = 0; i < 6; ++i) w.CreateObject("big")->AddComponent<Hook>();
  });
  world.RegisterScene("Small", [&builds](World& w) {
    ++builds;
    SceneObject* first = w.CreateObject("small");
    // Asked for in the first build only, or each build would request another and the scene would
    // keep reloading. `first` is used right after, so the nested call must not tear down the
    // half-built scene.
    if (builds == 1) w.LoadSceneImmediate("Small");  // from inside its own build
    first->AddComponent<Hook>();
  });
  world.LoadSceneImmediate("Big");
  world.RunFrame(0.01f);

  engine::LogCapture logs;
  // Loading on the spot would destroy this Hook, and the lambda with it, while its Update is still
  // on the stack.
  world.FindObjectOfType<Hook>()->onUpdate = [&world](Hook&) {
    world.LoadSceneImmediate("Small");
    EXPECT_EQ(world.ActiveSceneName(), "Big") << "the caller is still running";
  };
  world.RunFrame(0.01f);
  EXPECT_EQ(world.ActiveSceneName(), "Small");
  EXPECT_EQ(builds, 1);
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "Small"));
  EXPECT_EQ(world.ObjectCount(), 1u);

  world.RunFrame(0.01f);  // the load asked for by the build itself
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(world.ObjectCount(), 1u);
  EXPECT_EQ(world.FindObjectOfType<Hook>()->awakes, 1);
}

}  // namespace
