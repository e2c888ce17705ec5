/*
 * Drives a pool of scene objects through handing out, preparing, releasing and clearing, and
 * checks which instances it lists afterwards. The table cases spell a scenario as a string of
 * operations; names follow creation order, so a letter shows whether an object was reused or newly
 * made. The other tests cover objects destroyed outside the pool, clearing, and pools built from a
 * template path.
 */
#include "motion/SceneObjectPool.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace {

class PoolItem : public engine::Behaviour {};

// Instances are named A, B, C... in creation order.
class PoolFixture {
 public:
  // The maker captures `this`, so the fixture must stay where it was built. The foreign item isn't
  // counted in `created`.
  explicit PoolFixture(int maxSize)
      : pool([this] { return MakeItem(); }, maxSize), foreign(MakeForeign()) {}

  PoolItem* MakeItem() {
    std::string name(1, static_cast<char>('A' + created++));
    return world.CreateObject(name)->AddComponent<PoolItem>();
  }
  PoolItem* MakeForeign() { return world.CreateObject("X")->AddComponent<PoolItem>(); }

  PoolItem* ByName(char name) {
    // The pool didn't make this item, so a search of its list would not find it.
    if (name == 'X') return foreign;
    for (PoolItem* p : pool.List())
      if (p->Owner().Name()[0] == name) return p;
    return nullptr;
  }
  static std::string Names(const std::vector<PoolItem*>& list) {
    std::string s;
    for (PoolItem* p : list) s += p->Owner().Name();
    return s;
  }

  // Declared first because the maker and the foreign item create objects in it: members are built
  // in this order and destroyed in reverse.
  engine::World world;
  int created = 0;
  SceneObjectPool<PoolItem> pool;
  PoolItem* foreign;
};

struct PoolCase {
  const char* name;
  int maxSize;
  // G = GetInstance, P = Preparation, R<letter> = Release that instance (X: a foreign one).
  const char* ops;
  const char* handedOut;  // one letter per G, '-' for null
  const char* active;
  const char* inactive;
  int created;
};

void PrintTo(const PoolCase& c, std::ostream* os) {
  *os << c.name;
}

class PoolCases : public testing::TestWithParam<PoolCase> {};

TEST_P(PoolCases, HandsOutAndTakesBack) {
  const PoolCase& c = GetParam();
  PoolFixture f(c.maxSize);
  std::string handedOut;
  for (const char* op = c.ops; *op; ++op) {
    if (*op == 'G') {
      PoolItem* got = f.pool.GetInstance();
      handedOut += got ? got->Owner().Name()[0] : '-';
    } else if (*op == 'P') {
      f.pool.Preparation();
    } else if (*op == 'R') {
      // Moves `op` on to the letter after R, so an R in a case must have one behind it.
      f.pool.Release(f.ByName(*++op));
    }
  }
  EXPECT_EQ(handedOut, c.handedOut);
  EXPECT_EQ(PoolFixture::Names(f.pool.ActiveList()), c.active);
  EXPECT_EQ(PoolFixture::Names(f.pool.InactiveList()), c.inactive);
  EXPECT_EQ(f.created, c.created);
  for (const auto& d : f.pool.DataList())  // handed out exactly when on the active list
    EXPECT_EQ(d.IsActive, PoolFixture::Names(f.pool.ActiveList()).find(d.Address->Owner().Name()) !=
                              std::string::npos);
}

// In GGRAG, A comes back and the third G gets it again, now listed behind B: active BA, two
// created. PRA shows that a prepared instance is on neither the active nor the inactive list, and
// that releasing it doesn't put it there. PPG prepares two despite a bound of 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, PoolCases,
    testing::Values(PoolCase{"ReleasedInstanceComesBack", INT_MAX, "GGRAG", "ABA", "BA", "", 2},
                    PoolCase{"OldestFreeFirst", INT_MAX, "GGRARBG", "ABA", "A", "B", 2},
                    PoolCase{"PreparedIsHandedOut", INT_MAX, "PG", "A", "A", "", 1},
                    PoolCase{"FullPoolGivesNull", 1, "GG", "A-", "A", "", 1},
                    PoolCase{"FullPoolReusesAfterRelease", 1, "GRAG", "AA", "A", "", 1},
                    PoolCase{"PreparationIgnoresTheBound", 1, "PPG", "A", "A", "", 2},
                    PoolCase{"ForeignReleaseChangesNothing", INT_MAX, "GRX", "A", "A", "", 1},
                    PoolCase{"DoubleReleaseListsOnce", INT_MAX, "GRARAG", "AA", "A", "", 1},
                    PoolCase{"UnusedPreparedReleaseChangesNothing", INT_MAX, "PRA", "", "", "", 1}),
    [](const testing::TestParamInfo<PoolCase>& caseInfo) {
      return std::string(caseInfo.param.name);
    });

// A is destroyed through the world while it is still on the active list. The next request must get
// the released B, neither the dead A nor a third object.
TEST(SceneObjectPool, InstancesDestroyedElsewhereAreDropped) {
  PoolFixture f(INT_MAX);
  PoolItem* a = f.pool.GetInstance();
  f.pool.GetInstance();
  f.pool.Release(f.ByName('B'));
  f.world.Destroy(&a->Owner());
  f.world.RunFrame(1.0f / 60);
  EXPECT_EQ(PoolFixture::Names(f.pool.List()), "B");
  EXPECT_EQ(PoolFixture::Names(f.pool.ActiveList()), "");
  EXPECT_EQ(f.pool.GetInstance()->Owner().Name(), "B");
}

// A pool kept past its world's end lists nothing of it, however little was destroyed before.
TEST(SceneObjectPool, InstancesOfAnEndedWorldAreDropped) {
  // Held by pointer so that the world can end while the pool lives on.
  auto world = std::make_unique<engine::World>();
  SceneObjectPool<PoolItem> pool(
      [&] { return world->CreateObject("A")->AddComponent<PoolItem>(); });
  // One instance is handed out and one only prepared, so both states are tested against the end of
  // the world.
  pool.GetInstance();
  pool.Preparation();
  EXPECT_EQ(pool.List().size(), 2u);
  world.reset();
  EXPECT_TRUE(pool.List().empty());
  EXPECT_TRUE(pool.ActiveList().empty());
  EXPECT_TRUE(pool.DataList().empty());
}

// The lists are empty at once; the objects are checked after a frame. The Refs don't keep them
// alive and turn false. The name C shows that the pool made a new instance.
TEST(SceneObjectPool, ClearDestroysEveryInstance) {
  PoolFixture f(INT_MAX);
  engine::Ref<PoolItem> a(f.pool.GetInstance());
  engine::Ref<PoolItem> b(f.pool.Preparation());
  f.pool.ClearInstances();
  EXPECT_TRUE(f.pool.List().empty());
  EXPECT_TRUE(f.pool.DataList().empty());
  f.world.RunFrame(1.0f / 60);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_EQ(f.pool.GetInstance()->Owner().Name(), "C");
}

TEST(SceneObjectPool, BuildsFromATemplatePathWithoutParent) {
  engine::World world;
  // The bad template below logs an error on purpose; it stays off the console, and the capture
  // still sees it.
  engine::log::SetConsoleEnabled(false);
  engine::LogCapture log;
  engine::Templates::Register("Test/PoolItem", [](engine::World& w) {
    engine::SceneObject* o = w.CreateObject("Item");
    o->AddComponent<PoolItem>();
    return o;
  });
  engine::Templates::Register("Test/Bare", [](engine::World& w) { return w.CreateObject("Bare"); });

  SceneObjectPool<PoolItem> pool("Test/PoolItem");
  EXPECT_EQ(pool.Template(), "Test/PoolItem");
  PoolItem* item = pool.GetInstance();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetTransform().Parent(), nullptr);

  SceneObjectPool<PoolItem> bare("Test/Bare");
  EXPECT_EQ(bare.GetInstance(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Test/Bare"));
  // Nothing is registered under this path; the failed attempt must not leave an entry in the list.
  SceneObjectPool<PoolItem> missing("Test/Missing");
  EXPECT_EQ(missing.GetInstance(), nullptr);
  EXPECT_TRUE(missing.List().empty());
}

}  // namespace
