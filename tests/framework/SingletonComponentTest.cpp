/*
 * Checks that a world keeps one live copy of a manager component, and that a plain singleton is
 * constructed once on first use. The fixture gives each of its tests a new world and a log
 * capture. Tests add managers by hand or through a registered scene, run frames so that pending
 * work happens, then compare the class-wide lookup with the copy that should have survived. The
 * log is the second witness: a "dest" line with the object's name marks a copy that removed
 * itself, and a warning marks a lookup that found nothing.
 */
#include "framework/SingletonComponent.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/Singleton.h"

namespace {
using engine::LogLevel;

class TestManager : public SingletonComponent<TestManager> {};
class Passenger : public engine::Behaviour {};

class SingletonComponentTest : public testing::Test {
 protected:
  SingletonComponentTest() { engine::log::SetConsoleEnabled(false); }

  // A scene with one manager object (persistent or not) and a stage object.
  void RegisterMain(bool persistent) {
    // The flag is captured by value because the scene builder runs again on later loads, long
    // after this method has returned.
    world.RegisterScene("Main", [persistent](engine::World& w) {
      engine::SceneObject* manager = w.CreateObject("Manager");
      manager->AddComponent<TestManager>()->m_IsDontDestory = persistent;
      w.CreateObject("Stage");
    });
  }

  engine::World world;
  engine::LogCapture log;
};

TEST_F(SingletonComponentTest, SecondCopyDestroysItsWholeObject) {
  TestManager* first = world.CreateObject("First")->AddComponent<TestManager>();
  engine::SceneObject* second = world.CreateObject("Second");
  // Refs rather than raw pointers: they read false once their component is gone, where a raw
  // pointer would dangle. The passenger shows that its neighbour's removal takes the whole object
  // along, not just the extra manager.
  engine::Ref<Passenger> passenger(second->AddComponent<Passenger>());
  engine::Ref<TestManager> copy(second->AddComponent<TestManager>());

  EXPECT_EQ(log.Count(LogLevel::Info, "dest Second"), 1);
  world.RunFrame(1.0f / 60);
  EXPECT_FALSE(copy);
  EXPECT_FALSE(passenger);
  EXPECT_EQ(TestManager::Instance(), first);
  EXPECT_EQ(log.Count(LogLevel::Info, "dest First"), 0);
}

TEST_F(SingletonComponentTest, InstanceBeforeAnyCopyWarnsAndSearchesAgain) {
  // A failed lookup is not remembered: two calls on an empty world give two warnings, and the
  // search is made afresh each time.
  EXPECT_EQ(TestManager::Instance(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Instance Access Failed"), 1);
  EXPECT_EQ(TestManager::Instance(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Instance Access Failed"), 2);

  engine::BuildScope scope(world);
  TestManager* made = world.CreateObject("Manager")->AddComponent<TestManager>();
  // Its creation work has not run yet; the search still finds it.
  EXPECT_EQ(TestManager::Instance(), made);
  // Still 2: a lookup that succeeds adds no warning.
  EXPECT_EQ(log.Count(LogLevel::Warning, "Instance Access Failed"), 2);
}

TEST_F(SingletonComponentTest, EarlyLookupDoesNotMakeTheFoundCopyDestroyItself) {
  {
    // The scope holds back the creation work of A and B until the closing brace, so the lookup
    // inside it runs before either has woken. A must then recognise itself in the slot and stay,
    // while B finds it taken and goes.
    engine::BuildScope scope(world);
    world.CreateObject("A")->AddComponent<TestManager>();
    world.CreateObject("B")->AddComponent<TestManager>();
    TestManager::Instance();  // fills the slot with A before either wakes
  }
  EXPECT_EQ(log.Count(LogLevel::Info, "dest A"), 0);
  EXPECT_EQ(log.Count(LogLevel::Info, "dest B"), 1);
}

TEST_F(SingletonComponentTest, DestroyedManagerLeavesTheSlotEmpty) {
  engine::SceneObject* obj = world.CreateObject("Manager");
  obj->AddComponent<TestManager>();
  world.Destroy(obj);
  world.RunFrame(1.0f / 60);
  // The slot must read as null here, not as a pointer to the destroyed component, and the lookup
  // warns as it does in a world that never had a manager.
  EXPECT_EQ(TestManager::Instance(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Instance Access Failed"), 1);
}

struct ReloadCase {
  const char* name;
  bool persistent;
  bool immediate;
};

// GoogleTest finds this by argument lookup and prints the case by name in its messages.
void PrintTo(const ReloadCase& c, std::ostream* os) {
  *os << c.name;
}

class SingletonReload : public SingletonComponentTest,
                        public testing::WithParamInterface<ReloadCase> {};

TEST_P(SingletonReload, ReloadKeepsOrReplacesTheManager) {
  const ReloadCase& c = GetParam();
  RegisterMain(c.persistent);
  world.LoadSceneImmediate("Main");
  world.RunFrame(1.0f / 60);
  engine::Ref<TestManager> original(TestManager::Instance());
  ASSERT_TRUE(original);

  if (c.immediate) {
    world.LoadSceneImmediate("Main");
  } else {
    world.LoadScene("Main");
  }
  // Both ways of loading get the same two frames before the managers are counted, so one set of
  // checks serves all the cases.
  world.RunFrame(1.0f / 60);
  world.RunFrame(1.0f / 60);

  std::vector<TestManager*> all;
  world.FindObjectsOfType(all);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(TestManager::Instance(), all[0]);
  if (c.persistent) {
    EXPECT_EQ(original.Get(), all[0]);
    // The reload builds the scene's own manager again; that newcomer finds the original in place
    // and removes itself, hence exactly one line.
    EXPECT_EQ(log.Count(LogLevel::Info, "dest Manager"), 1);
  } else {
    EXPECT_FALSE(original);
    // The old manager left with its scene, so the new one met no rival and nothing was removed as
    // a copy.
    EXPECT_EQ(log.Count(LogLevel::Info, "dest "), 0);
  }
  EXPECT_EQ(log.Count(LogLevel::Warning, "Instance Access Failed"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SingletonReload,
                         testing::Values(ReloadCase{"PersistentImmediate", true, true},
                                         ReloadCase{"PersistentDeferred", true, false},
                                         ReloadCase{"SceneBoundImmediate", false, true},
                                         ReloadCase{"SceneBoundDeferred", false, false}),
                         [](const testing::TestParamInfo<ReloadCase>& caseInfo) {
                           // The name becomes part of the test's name, so it must be unique and
                           // hold no spaces or punctuation.
                           return std::string(caseInfo.param.name);
                         });

// A persistent manager in each of two live worlds: neither destroys the other's as a copy, the
// class-wide Instance reads the current world's, and the survivor keeps its manager whichever
// world ends first.
TEST(SingletonComponentTwoWorlds, EachWorldKeepsItsOwnManager) {
  engine::log::SetConsoleEnabled(false);
  for (const bool firstEndsFirst : {true, false}) {
    SCOPED_TRACE(firstEndsFirst ? "first ends first" : "second ends first");
    // A new capture for each pass, so the counts from one order of ending do not add to the
    // other's.
    engine::LogCapture log;
    auto first = std::make_unique<engine::World>();
    engine::SceneObject* a = first->CreateObject("A");
    a->AddComponent<TestManager>()->m_IsDontDestory = true;
    auto second = std::make_unique<engine::World>();
    engine::SceneObject* b = second->CreateObject("B");
    b->AddComponent<TestManager>()->m_IsDontDestory = true;
    first->RunFrame(1.0f / 60);
    EXPECT_EQ(TestManager::Instance(), a->GetComponent<TestManager>());
    second->RunFrame(1.0f / 60);
    EXPECT_EQ(TestManager::Instance(), b->GetComponent<TestManager>());
    // The second world ran last and is the current one, yet asking for the first by name still
    // gives its own manager.
    EXPECT_EQ(TestManager::InstanceIn(*first), a->GetComponent<TestManager>());
    EXPECT_EQ(log.Count(LogLevel::Info, "dest "), 0);

    (firstEndsFirst ? first : second).reset();
    // With firstEndsFirst true, first is now null, so the survivor is second and the manager to
    // keep is the one on B; with false it is first and A.
    engine::World& survivor = firstEndsFirst ? *second : *first;
    engine::SceneObject* kept = firstEndsFirst ? b : a;
    EXPECT_EQ(TestManager::Instance(), kept->GetComponent<TestManager>());
    survivor.CreateObject("Copy")->AddComponent<TestManager>();
    survivor.RunFrame(1.0f / 60);
    EXPECT_EQ(log.Count(LogLevel::Info, "dest Copy"), 1);
    EXPECT_EQ(TestManager::Instance(), kept->GetComponent<TestManager>());
    EXPECT_EQ(log.Count(LogLevel::Warning, "Instance Access Failed"), 0);
  }
}

class Counter : public Common::Singleton::Singleton<Counter> {
 public:
  Counter() { ++constructions; }
  // Counts constructor runs for the whole program, so the check for 1 holds as long as no other
  // code makes a Counter.
  static inline int constructions = 0;
  int value = 0;
};

TEST(Singleton, MadeOnceOnFirstUse) {
  Counter::Instance().value = 5;
  EXPECT_EQ(&Counter::Instance(), &Counter::Instance());
  EXPECT_EQ(Counter::Instance().value, 5);
  EXPECT_EQ(Counter::constructions, 1);
}

}  // namespace
