// Two worlds alive at once: each keeps its own handles, ids, templates, random stream and screen,
// neither reaches into the other, and they can end in either order.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/ScreenSafeArea.h"

namespace {
using engine::World;

// Notes which world was current while its hooks ran.
struct WorldProbe : engine::Behaviour {
  World* seenInAwake = nullptr;
  World** seenInDestroy = nullptr;
  void Awake() override { seenInAwake = World::Current(); }
  void OnDestroy() override {
    if (seenInDestroy) *seenInDestroy = World::Current();
  }
};

void RegisterThing(World& world, const char* name) {
  world.GetTemplates().Register("Test/Thing", [name](World& w) { return w.CreateObject(name); });
}

enum class Order { FirstEndsFirst, SecondEndsFirst };

class TwoWorldsTest : public testing::TestWithParam<Order> {
 protected:
  TwoWorldsTest() { engine::log::SetConsoleEnabled(false); }
  // Ends one world, the other stays; returns the survivor.
  World& EndOne() {
    if (GetParam() == Order::FirstEndsFirst) {
      a.reset();
      return *b;
    }
    b.reset();
    return *a;
  }
  std::unique_ptr<World> a = std::make_unique<World>();
  std::unique_ptr<World> b = std::make_unique<World>();
};

TEST_P(TwoWorldsTest, HandlesOfTheEndedWorldGoNullAndTheOthersStay) {
  // Same-shaped builds get the same ids and slots, so only the world tells the handles apart.
  engine::SceneObject* inA = a->CreateObject("x");
  engine::SceneObject* inB = b->CreateObject("x");
  EXPECT_EQ(inA->InstanceId(), inB->InstanceId());
  EXPECT_EQ(inA->InstanceId(), a->FirstInstanceId());
  EXPECT_EQ(inA->Slot(), inB->Slot());
  auto* probeA = inA->AddComponent<WorldProbe>();
  EXPECT_EQ(probeA->InstanceId(), inB->AddComponent<WorldProbe>()->InstanceId());

  engine::Ref<engine::SceneObject> refA(inA), refB(inB);
  engine::Ref<WorldProbe> probeRefA(probeA);
  EXPECT_NE(refA, refB);
  const bool firstEnds = GetParam() == Order::FirstEndsFirst;
  engine::SceneObject* doomed = firstEnds ? inA : inB;
  const uint32_t index = doomed->WorldIndex(), slot = doomed->Slot();
  const uint32_t generation = doomed->Generation();
  World& survivor = EndOne();
  EXPECT_EQ(static_cast<bool>(refA), !firstEnds);
  EXPECT_EQ(static_cast<bool>(probeRefA), !firstEnds);
  EXPECT_EQ(static_cast<bool>(refB), firstEnds);

  // The next world takes the ended one's index and hands out the same slot and generation; the
  // old handle still reads null.
  World next;
  engine::SceneObject* fresh = next.CreateObject("x");
  ASSERT_EQ(fresh->WorldIndex(), index);
  ASSERT_EQ(fresh->Slot(), slot);
  ASSERT_EQ(fresh->Generation(), generation);
  EXPECT_FALSE(firstEnds ? refA : refB);
  EXPECT_EQ(static_cast<bool>(firstEnds ? refB : refA), true);
  EXPECT_EQ(survivor.ObjectCount(), 1u);
}

TEST_P(TwoWorldsTest, EachWorldInstantiatesItsOwnTemplatesAfterTheOtherEnds) {
  RegisterThing(*a, "FromA");
  RegisterThing(*b, "FromB");
  b->GetTemplates().Register("Test/OnlyInB", [](World& w) { return w.CreateObject("B"); });
  EXPECT_FALSE(a->GetTemplates().Exists("Test/OnlyInB"));

  World& survivor = EndOne();
  EXPECT_EQ(World::Current(), &survivor);
  engine::SceneObject* thing = engine::Templates::Instantiate("Test/Thing");
  ASSERT_NE(thing, nullptr);
  EXPECT_EQ(&thing->GetWorld(), &survivor);
  EXPECT_EQ(thing->Name(), &survivor == a.get() ? "FromA" : "FromB");
  // Under a parent, the parent's world builds, whichever is current.
  World other;
  RegisterThing(other, "FromOther");
  engine::SceneObject* parent = survivor.CreateObject("parent");
  engine::SceneObject* child =
      engine::Templates::Instantiate("Test/Thing", &parent->GetTransform());
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(&child->GetWorld(), &survivor);
}

TEST_P(TwoWorldsTest, CurrentFallsBackToTheLatestLiveWorld) {
  EXPECT_EQ(World::Current(), b.get());
  a->RunFrame(1.0f / 60);
  EXPECT_EQ(World::Current(), a.get());
  World& survivor = EndOne();
  EXPECT_EQ(World::Current(), &survivor);
  survivor.CreateObject("still works")->AddComponent<WorldProbe>();
  survivor.RunFrame(1.0f / 60);
}

// While one world calls its components, it is the current one, whatever was current before.
TEST_P(TwoWorldsTest, HooksRunWithTheirOwnWorldCurrent) {
  const World* rawA = a.get();
  const World* rawB = b.get();
  World* seenA = nullptr;
  World* seenB = nullptr;
  a->RunFrame(1.0f / 60);  // a is current
  auto* inB = b->CreateObject("b")->AddComponent<WorldProbe>();
  EXPECT_EQ(inB->seenInAwake, b.get());
  EXPECT_EQ(World::Current(), a.get()) << "waking b's component gives the place back";
  inB->seenInDestroy = &seenB;
  a->CreateObject("a")->AddComponent<WorldProbe>()->seenInDestroy = &seenA;
  EndOne();
  a.reset();
  b.reset();
  EXPECT_EQ(seenA, rawA);
  EXPECT_EQ(seenB, rawB);
  EXPECT_EQ(World::Current(), nullptr);
}

TEST_P(TwoWorldsTest, RandomStreamsArePerWorld) {
  a->GetRandom().Seed(7);
  b->GetRandom().Seed(7);
  std::vector<int> fromA, fromB;
  // Interleaved draws through the class-wide calls: each world keeps its own sequence.
  for (int i = 0; i < 20; ++i) {
    a->RunFrame(1.0f / 60);
    fromA.push_back(engine::Random::Range(0, 1 << 30));
    b->RunFrame(1.0f / 60);
    fromB.push_back(engine::Random::Range(0, 1 << 30));
    fromB.push_back(engine::Random::Range(0, 1 << 30));  // b draws twice as often
  }
  fromB.resize(fromA.size());
  EXPECT_EQ(fromA, fromB);
  EndOne();
  World fresh;
  engine::RandomStream lone;
  EXPECT_EQ(engine::Random::Range(0, 1 << 30), lone.Range(0, 1 << 30))
      << "a new world starts from the default seed";
}

TEST_P(TwoWorldsTest, ScreenAndSafeAreaArePerWorld) {
  a->RunFrame(1.0f / 60);
  engine::Screen::SetSize(1080, 1920);
  engine::ScreenSafeArea::SetSafeArea({0, 100, 1080, 1700});
  engine::ScreenSafeArea::SetOrientation(1);
  b->RunFrame(1.0f / 60);
  EXPECT_EQ(engine::Screen::Width(), engine::Screen::kDefaultWidth);
  EXPECT_EQ(engine::ScreenSafeArea::SafeArea().height, engine::Screen::kDefaultHeight);
  EXPECT_EQ(engine::ScreenSafeArea::Orientation(), 0);
  World& survivor = EndOne();
  const bool aLives = &survivor == a.get();
  EXPECT_EQ(engine::Screen::Width(), aLives ? 1080 : engine::Screen::kDefaultWidth);
  EXPECT_EQ(engine::ScreenSafeArea::SafeArea().y, aLives ? 100.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(BothOrders, TwoWorldsTest,
                         testing::Values(Order::FirstEndsFirst, Order::SecondEndsFirst),
                         [](const testing::TestParamInfo<Order>& order) {
                           return order.param == Order::FirstEndsFirst ? "FirstEndsFirst"
                                                                       : "SecondEndsFirst";
                         });

TEST(TemplatesWithoutWorldTest, RegisteringNeedsAWorld) {
  ASSERT_EQ(World::Current(), nullptr);
  engine::LogCapture logs;
  engine::Templates::Register("Test/Nowhere", [](World& w) { return w.CreateObject("x"); });
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "Test/Nowhere"));
  World world;
  EXPECT_FALSE(engine::Templates::Exists("Test/Nowhere"));
}

// A window opened before any world sets the size every world then starts from.
TEST(ScreenWithoutWorldTest, SizeSetBeforeAnyWorldCarriesIntoNewWorlds) {
  ASSERT_EQ(World::Current(), nullptr);
  engine::Screen::SetSize(1170, 2532);
  {
    World world;
    EXPECT_EQ(engine::Screen::Width(), 1170);
    engine::Screen::SetSize(800, 600);  // this world's own from now on
  }
  EXPECT_EQ(engine::Screen::Height(), 2532);
  engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

}  // namespace
