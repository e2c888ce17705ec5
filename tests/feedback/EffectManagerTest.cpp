/*
 * Plays effects by type through a pooling manager and checks which object comes back, where it is
 * placed and when it switches itself off. The fixture registers small particle templates and a
 * table mapping types to them; PlayEffect looks the type up, reuses an idle pooled effect or
 * builds a new one, and the world's frames then carry it to its end. Pool sizes in the table take
 * effect when the manager starts, so tests change the table before running the first frame. The
 * last tests load effect tables from JSON in a temporary assets folder and check how sizes and
 * type names are read.
 */
#include "feedback/EffectManagment/EffectManager.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/ParticleEmitter.h"
#include "feedback/Effect/EffectDataList.h"
#include "support/AssetsDirGuard.h"
#include "support/TempFolder.h"

namespace {

using Common::EffectManagment::Effect;
using Common::EffectManagment::EffectManager;
using Type = EffectParam::EffectType;

// A one-burst emitter on the root that stops `life` seconds after it starts; `looping` keeps it
// running until stopped.
void RegisterFx(const std::string& path, float life, bool looping = false) {
  // The factory runs later, on each instantiation, so life and looping are captured by value.
  engine::Templates::Register(path, [life, looping](engine::World& world) {
    auto* root = world.CreateObject("Fx");
    engine::ParticleSettings s;
    s.duration = life;
    s.looping = looping;
    // With no continuous rate, the burst of three particles at time 0 is the sole source of
    // particles, which keeps counts predictable.
    s.rateOverTime = 0;
    s.bursts = {{0, 3}};
    // Particles live exactly as long as the emitter's duration, so a non-looping effect has
    // nothing left to show shortly after `life` seconds.
    s.lifetimeMin = s.lifetimeMax = life;
    root->AddComponent<engine::ParticleEmitter>(s);
    return root;
  });
}

// A looping emitter on the root and two under a holder child that has none of its own.
void RegisterNestedFx(const std::string& path) {
  // The holder without an emitter sits between the root and A and B, so a search that stopped at
  // the first level would miss two of the three emitters.
  engine::Templates::Register(path, [](engine::World& world) {
    engine::ParticleSettings s;
    s.looping = true;
    s.rateOverTime = 0;
    s.bursts = {{0, 3}};
    // Five seconds is far longer than the single frame the stop test runs, so particles that
    // vanish there were cleared and did not just expire.
    s.lifetimeMin = s.lifetimeMax = 5;
    auto* root = world.CreateObject("Fx");
    root->AddComponent<engine::ParticleEmitter>(s);
    auto* holder = world.CreateObject("Holder", &root->GetTransform());
    for (const char* name : {"A", "B"})
      world.CreateObject(name, &holder->GetTransform())->AddComponent<engine::ParticleEmitter>(s);
    return root;
  });
}

// Gives each test its own world, manager and table. Templates are registered through a static call
// rather than on the world, so SetUp registers the same paths again for each test.
class EffectManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterFx("Test/Fx/Short", 0.5f);
    RegisterNestedFx("Test/Fx/Nested");
    RegisterFx("Test/Fx/Looping", 0.5f, true);
    auto param = std::make_shared<EffectParam>();
    // Order matters here: lookup takes the first entry for a type, and the prewarm test addresses
    // entries by index (0, 1, 2 and 3).
    param->m_Effects = {{Type::MaterialGetting, "Test/Fx/Short"},
                        {Type::SpinningTopCollide, "Test/Fx/Looping"},
                        {Type::MaterialGetting, "Test/Fx/Looping"},  // shadowed: first wins
                        {Type::BridgeObjectBreak, "Test/Fx/NotRegistered"},
                        {Type::SpinningTopPlayerLevelUp, "Test/Fx/Nested"}};
    // No frame runs in SetUp, so the manager has not started yet and a test can still swap the
    // table before prewarming reads it.
    manager = world.CreateObject("EffectManager")->AddComponent<EffectManager>();
    manager->m_EffectParam = param;
  }
  bool Active(Effect* e) { return e->Owner().ActiveSelf(); }

  engine::World world;
  // The world owns the component; this is a plain pointer that becomes invalid once a test
  // destroys the manager's object.
  EffectManager* manager = nullptr;
};

// An effect still playing is not handed out again, so the second call in the same frame has to
// build another object. Once both are idle, the pool is searched from the front: a comes back
// first, then b, and the list stays at two.
TEST_F(EffectManagerTest, TwoInOneFrameAreTwoObjectsThenReusedInCreationOrder) {
  Effect* a = manager->PlayEffect(Type::MaterialGetting, {1, 0, 0}, nullptr, 0);
  Effect* b = manager->PlayEffect(Type::MaterialGetting, {2, 0, 0}, nullptr, 0);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(manager->m_PoolEffect[Type::MaterialGetting].size(), 2u);
  // The Short template ends at 0.5 s, so 0.7 s leaves a margin for frame rounding.
  world.RunSeconds(0.7f);
  EXPECT_FALSE(Active(a));
  EXPECT_FALSE(Active(b));
  EXPECT_EQ(manager->PlayEffect(Type::MaterialGetting, {0, 0, 0}, nullptr, 0), a);
  EXPECT_EQ(manager->PlayEffect(Type::MaterialGetting, {0, 0, 0}, nullptr, 0), b);
  EXPECT_EQ(manager->m_PoolEffect[Type::MaterialGetting].size(), 2u);
  // A reused effect plays its emitter again and frees itself again.
  EXPECT_TRUE(Active(a));
  EXPECT_TRUE(a->GetComponent<engine::ParticleEmitter>()->IsPlaying());
  world.RunSeconds(0.7f);
  EXPECT_FALSE(Active(a));
}

// A life time of 0 ties the effect to its emitter, while a positive one is a limit counted by the
// effect itself, whatever the emitter is doing.
TEST_F(EffectManagerTest, LifeTimeZeroWaitsForTheEmitterElseExpiresOnScaledTime) {
  Effect* untilStopped = manager->PlayEffect(Type::MaterialGetting, {}, nullptr, 0);
  world.RunSeconds(0.45f);
  EXPECT_TRUE(Active(untilStopped));
  // The total is now 0.65 s, past the emitter's 0.5 s; at 0.45 s it was still short of it.
  world.RunSeconds(0.2f);
  EXPECT_FALSE(Active(untilStopped));  // its emitter stopped at 0.5 s

  // 1.5 s of scaled time: the looping emitter still runs, the effect goes anyway. A paused game
  // holds it.
  Effect* timed = manager->PlayEffect(Type::SpinningTopCollide, {}, nullptr, 1.5f);
  // At time scale 0, two seconds of frames add nothing to the elapsed time, although they exceed
  // the 1.5 s limit.
  world.GetTime().SetTimeScale(0);
  world.RunSeconds(2.0f);
  EXPECT_TRUE(Active(timed));
  world.GetTime().SetTimeScale(1);
  int frames = 0;
  // The cap of 200 frames makes a never-ending effect fail the checks below instead of hanging the
  // test.
  while (Active(timed) && frames < 200) {
    world.RunFrame(0.1f);
    ++frames;
  }
  // The first frame reaching 1.5 s (0.1 s frames; float sums may need one more).
  EXPECT_GE(timed->m_ElapsedTime, 1.5f);
  // The overshoot stays below one 0.1 s frame because the effect ends in the first frame that
  // reaches the limit.
  EXPECT_LT(timed->m_ElapsedTime, 1.6f);
  EXPECT_TRUE(frames == 15 || frames == 16) << frames;
  EXPECT_TRUE(timed->GetComponent<engine::ParticleEmitter>()->IsStopped());  // switched off
}

// The effect is first played without a parent and then reused under one that is moved and scaled,
// so world and local values differ and a mix-up of the two would show.
TEST_F(EffectManagerTest, ReusedWithAnotherParentKeepsWorldPlacementThenMoves) {
  auto* top = world.CreateObject("Top");
  top->GetTransform().SetPosition({10, 0, 0});
  top->GetTransform().SetLocalScale(engine::Vec3(2));
  Effect* e = manager->PlayEffect(Type::MaterialGetting, {1, 2, 3}, nullptr, 0);
  world.RunSeconds(0.7f);
  ASSERT_FALSE(Active(e));
  // The position argument is in world space even when a parent is given.
  EXPECT_EQ(manager->PlayEffect(Type::MaterialGetting, {10, 1, 0}, &top->GetTransform(), 0), e);
  EXPECT_EQ(e->GetTransform().Parent(), &top->GetTransform());
  // Kept its world scale through the move under a scaled parent.
  EXPECT_NEAR(e->GetTransform().LossyScale().x, 1.0f, 1e-5);
  EXPECT_NEAR(e->GetTransform().Position().y, 1.0f, 1e-5);
  // The parent sits at y 0 with scale 2, so world y 1 becomes local y (1 - 0) / 2 = 0.5.
  EXPECT_NEAR(e->GetTransform().LocalPosition().y, 0.5f, 1e-5);
}

// Covers the path where the object is built directly under the parent, unlike the reuse case
// above. World y 1 under an unscaled parent at y 0 gives local y 1.
TEST_F(EffectManagerTest, NewEffectUnderParentKeepsTemplatePlacement) {
  auto* top = world.CreateObject("Top");
  top->GetTransform().SetPosition({5, 0, 0});
  Effect* e = manager->PlayEffect(Type::MaterialGetting, {5, 1, 0}, &top->GetTransform(), 0);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->GetTransform().Parent(), &top->GetTransform());
  EXPECT_NEAR(e->GetTransform().LocalPosition().y, 1.0f, 1e-5);
}

TEST_F(EffectManagerTest, StopReachesEveryEmitterAndClearsOnlyWhenAsked) {
  // Collects the emitters of the whole hierarchy, since the one on the root alone would not show
  // whether Stop reached the children.
  auto emitters = [](Effect* e) {
    std::vector<engine::ParticleEmitter*> all;
    e->Owner().GetComponentsInChildren(all, true);
    return all;
  };
  // Stopped in the frame it was played, before its first frame.
  Effect* e = manager->PlayEffect(Type::SpinningTopPlayerLevelUp, {}, nullptr, 0);
  e->Stop(false);
  // The root, A and B carry one each; the holder has none. The count also guards the loop below,
  // which would pass on an empty list.
  ASSERT_EQ(emitters(e).size(), 3u);
  for (auto* p : emitters(e)) EXPECT_FALSE(p->IsEmitting()) << p->Owner().Name();

  for (bool isClear : {false, true}) {
    SCOPED_TRACE(isClear);
    Effect* f = manager->PlayEffect(Type::SpinningTopPlayerLevelUp, {}, nullptr, 0);
    // One frame lets the bursts fire, so there are particles for Stop to keep or clear.
    world.RunFrame(1.0f / 60);
    f->Stop(isClear);
    for (auto* p : emitters(f)) {
      EXPECT_FALSE(p->IsEmitting()) << p->Owner().Name();
      // Particles must remain exactly when isClear is false: stopping ends emission but lets the
      // living ones play out.
      EXPECT_EQ(p->ParticleCount() > 0, !isClear) << p->Owner().Name();
    }
  }
}

// A missing template yields null and one error line naming the type. A value with no enumerator,
// such as 42, is printed as its number.
TEST_F(EffectManagerTest, TypeWithoutTemplateLogsItsName) {
  struct Case {
    Type type;
    const char* line;
  };
  const Case cases[] = {
      {Type::WallBreak, "エフェクト[WallBreak]が登録されていません。"},
      {Type::None, "エフェクト[None]が登録されていません。"},
      {static_cast<Type>(42), "エフェクト[42]が登録されていません。"},
      // Listed but its template was never registered: just as missing.
      {Type::BridgeObjectBreak, "エフェクト[BridgeObjectBreak]が登録されていません。"},
  };
  for (const Case& c : cases) {
    // A capture made anew in each round keeps the expected count at exactly 1 per case.
    engine::LogCapture logs;
    EXPECT_EQ(manager->PlayEffect(c.type, {}, nullptr, 0), nullptr);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, c.line), 1) << c.line;
  }
  // Taken before the failing call to prove that it leaves no half-built object in the world.
  const size_t objects = world.ObjectCount();
  manager->m_EffectParam = nullptr;  // no table at all
  engine::LogCapture logs;
  EXPECT_EQ(manager->PlayEffect(Type::MaterialGetting, {}, nullptr, 0), nullptr);
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "MaterialGetting"));
  EXPECT_EQ(world.ObjectCount(), objects);
}

// Destroying an effect from outside has to remove its pool entry, otherwise a later play could
// pick a dead object.
TEST_F(EffectManagerTest, DestroyedEffectLeavesThePoolAndClearDestroysTheRest) {
  Effect* a = manager->PlayEffect(Type::MaterialGetting, {}, nullptr, 0);
  Effect* b = manager->PlayEffect(Type::MaterialGetting, {}, nullptr, 0);
  world.Destroy(&a->Owner());
  // The checks on the pool wait for a frame so that the destruction has been carried out.
  world.RunFrame(1.0f / 60);
  ASSERT_EQ(manager->m_PoolEffect[Type::MaterialGetting].size(), 1u);
  EXPECT_EQ(manager->m_PoolEffect[Type::MaterialGetting][0].Get(), b);
  // A Ref turns false when its object is gone, whereas the raw pointer b would dangle and could
  // not be tested.
  engine::Ref<Effect> kept(b);
  // Clear empties the pool map at once; the effects themselves are checked for destruction after
  // another frame.
  manager->Clear();
  EXPECT_TRUE(manager->m_PoolEffect.empty());
  world.RunFrame(1.0f / 60);
  EXPECT_FALSE(kept);
}

TEST_F(EffectManagerTest, PrewarmedEffectsWaitSwitchedOffAndArePlayedBeforeAnyNewOne) {
  // Works on a copy, installed before the first frame because prewarming happens when the manager
  // starts.
  auto param = std::make_shared<EffectParam>(*manager->m_EffectParam);
  param->m_Effects[0].m_PoolSize = 2;  // MaterialGetting from Short
  // If this entry counted, the list would hold 5 or 7 effects instead of the 2 expected below.
  param->m_Effects[2].m_PoolSize = 5;  // the shadowed MaterialGetting entry builds nothing
  param->m_Effects[3].m_PoolSize = 1;  // a template that is not registered
  manager->m_EffectParam = param;
  engine::LogCapture logs;
  world.RunFrame(1.0f / 60);  // the manager starts
  // Prewarming an unregistered template reports the same error as playing it, once, and does not
  // keep the other types from being built.
  EXPECT_EQ(
      logs.Count(engine::LogLevel::Error, "エフェクト[BridgeObjectBreak]が登録されていません。"),
      1);

  // This reference is read until the end of the test, after another type has been added to the
  // map, so it relies on the map leaving existing entries in place. Clearing the pool in between
  // would invalidate it.
  const auto& list = manager->m_PoolEffect[Type::MaterialGetting];
  ASSERT_EQ(list.size(), 2u);
  for (const auto& ref : list) {
    ASSERT_TRUE(ref);
    EXPECT_FALSE(Active(ref.Get()));
    EXPECT_EQ(ref->Owner().Name(), "Fx");
  }
  const size_t objects = world.ObjectCount();
  Effect* a = manager->PlayEffect(Type::MaterialGetting, {1, 0, 0}, nullptr, 0);
  Effect* b = manager->PlayEffect(Type::MaterialGetting, {2, 0, 0}, nullptr, 0);
  EXPECT_EQ(a, list[0].Get());
  EXPECT_EQ(b, list[1].Get());
  // An unchanged object count proves that both plays used prewarmed objects and built nothing.
  EXPECT_EQ(world.ObjectCount(), objects);
  world.RunFrame(1.0f / 60);
  EXPECT_TRUE(a->m_ParticleSystem->IsEmitting());
  // They end like effects made on demand; one more than the pool is still made.
  world.RunSeconds(0.7f);
  EXPECT_FALSE(Active(a));
  Effect* c = manager->PlayEffect(Type::MaterialGetting, {}, nullptr, 0);
  Effect* d = manager->PlayEffect(Type::MaterialGetting, {}, nullptr, 0);
  // a and b are busy again at this point, so the third request grows the list from 2 to 3. The
  // pool size is a starting stock, not a limit.
  Effect* e = manager->PlayEffect(Type::MaterialGetting, {}, nullptr, 0);
  EXPECT_EQ(c, a);
  EXPECT_EQ(d, b);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(list.size(), 3u);

  // A pooled effect destroyed before it ever played still leaves its list.
  auto fresh = std::make_shared<EffectParam>(*param);
  fresh->m_Effects[1].m_PoolSize = 1;  // SpinningTopCollide
  manager->m_EffectParam = fresh;
  // Called directly because the manager has already started and would not prewarm the new table by
  // itself.
  manager->Prewarm();
  ASSERT_EQ(manager->m_PoolEffect[Type::SpinningTopCollide].size(), 1u);
  world.Destroy(&manager->m_PoolEffect[Type::SpinningTopCollide][0]->Owner());
  world.RunFrame(1.0f / 60);
  EXPECT_TRUE(manager->m_PoolEffect[Type::SpinningTopCollide].empty());
  // The table asks for 2 MaterialGetting effects and the list already holds 3, so prewarming fills
  // up to the size rather than adding that many again.
  EXPECT_EQ(list.size(), 3u);  // topping up again builds nothing for a full list
}

// An effect reports to its manager when it is destroyed, so destroying the manager first exercises
// the path where that link is already dead. Getting through the last frame without a crash is the
// check.
TEST_F(EffectManagerTest, EffectOutlivingItsManagerDiesQuietly) {
  Effect* e = manager->PlayEffect(Type::MaterialGetting, {}, nullptr, 0);
  world.Destroy(&manager->Owner());
  world.RunFrame(1.0f / 60);
  world.Destroy(&e->Owner());
  world.RunFrame(1.0f / 60);  // OnDestroy finds no manager
}

// Covers both table formats: entries that each carry their own size, and a separate size list
// indexed by type.
TEST(EffectTablesTest, PoolSizesAreReadAndOutOfRangeOnesLoggedByFileAndBounded) {
  namespace fs = std::filesystem;
  const testsupport::TempFolder folder;
  const fs::path& dir = folder.Path();
  fs::create_directories(dir / "Fx");
  std::ofstream(dir / "Fx" / "Param.json") << R"({"m_Effects": [
      {"m_EffectType": "MaterialGetting", "m_Template": "A", "m_PoolSize": 3},
      {"m_EffectType": "BridgeObjectBreak", "m_Template": "B", "m_PoolSize": -2},
      {"m_EffectType": "SpinningTopCollide", "m_Template": "C", "m_PoolSize": 100000},
      {"m_EffectType": "WallBreak", "m_Template": "D"}]})";
  // A position is the type's numeric value: 0 MaterialGetting, 1 BridgeObjectBreak, 2 WallBreak, 3
  // SpinningTopCollide. The size list may be longer than the template list, so slot 3 has a size
  // but no template.
  std::ofstream(dir / "Fx" / "List.json")
      << R"({"m_EffectTemplateList": ["", "", "W"], "m_PoolSizeList": [0, -1, 4, 99999]})";
  // Held in an optional so the redirected assets folder can be given up right after loading,
  // before an ASSERT can leave the test.
  std::optional<testsupport::AssetsDirGuard> assets(std::in_place, dir);
  engine::LogCapture logs;
  auto param = EffectParam::Load("Fx/Param");
  auto list = ::Effect::EffectDataList::Load("Fx/List");
  assets.reset();

  ASSERT_TRUE(param && list);
  ASSERT_EQ(param->Effects().size(), 4u);
  // 3 is kept, -2 is raised to 0, 100000 is cut to the maximum, and the entry without a size gets
  // 0.
  const int expected[] = {3, 0, EffectParam::kMaxPoolSize, 0};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(param->Effects()[i].PoolSize(), expected[i]) << i;
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "Fx/Param"));
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "m_PoolSize"));

  using EffectType = ::Effect::EffectType;
  EXPECT_EQ(list->PoolSize(EffectType::MaterialGetting), 0);
  EXPECT_EQ(list->PoolSize(EffectType::BridgeObjectBreak), 0);
  EXPECT_EQ(list->PoolSize(EffectType::WallBreak), 4);
  EXPECT_EQ(list->PoolSize(EffectType::SpinningTopCollide), ::Effect::EffectDataList::kMaxPoolSize);
  // Type 9 lies past the end of the four sizes and reads as 0.
  EXPECT_EQ(list->PoolSize(static_cast<EffectType>(9)), 0);
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "Fx/List"));
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "m_PoolSizeList"));
}

}  // namespace

// Lists with one entry per type are keyed by the type's name; older files with the positional
// array read the same.
TEST(EffectTablesTest, KeyedAndPositionalListsReadAlike) {
  namespace fs = std::filesystem;
  // Remembered so that the process-wide assets folder can be put back for the tests that follow.
  const fs::path saved = engine::Resources::AssetsDir();
  const fs::path dir = fs::temp_directory_path() / "spinrace_keyed_tables_test";
  fs::create_directories(dir / "Fx");
  // WallBreak and SpinningTopCollide correspond to positions 2 and 3 of the array form written
  // next.
  std::ofstream(dir / "Fx" / "Keyed.json")
      << R"({"m_EffectTemplateList": {"WallBreak": "W", "SpinningTopCollide": "C"},
             "m_PoolSizeList": {"WallBreak": 4}})";
  std::ofstream(dir / "Fx" / "Positional.json")
      << R"({"m_EffectTemplateList": ["", "", "W", "C"], "m_PoolSizeList": [0, 0, 4]})";
  // The misspelled key is deliberate: it must be reported with its path inside the JSON.
  std::ofstream(dir / "Fx" / "Unknown.json") << R"({"m_EffectTemplateList": {"WalBreak": "W"}})";
  engine::Resources::SetAssetsDir(dir);
  engine::LogCapture logs;
  auto keyed = ::Effect::EffectDataList::Load("Fx/Keyed");
  auto positional = ::Effect::EffectDataList::Load("Fx/Positional");
  // Has to be checked before the Unknown table is loaded, because that load logs an error of its
  // own.
  EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0);
  auto unknown = ::Effect::EffectDataList::Load("Fx/Unknown");
  // The folder setting is restored and the files are removed ahead of the assertions, which may
  // return early.
  engine::Resources::SetAssetsDir(saved);
  fs::remove_all(dir);

  // The table with the unknown key still loads; the bad name is logged and does not make the load
  // fail.
  ASSERT_TRUE(keyed && positional && unknown);
  using EffectType = ::Effect::EffectType;
  for (const auto* list : {keyed.get(), positional.get()}) {
    const std::string* wall = nullptr;
    const std::string* collide = nullptr;
    ASSERT_TRUE(list->TryGetEffectTemplate(EffectType::WallBreak, wall));
    ASSERT_TRUE(list->TryGetEffectTemplate(EffectType::SpinningTopCollide, collide));
    EXPECT_EQ(*wall, "W");
    EXPECT_EQ(*collide, "C");
    EXPECT_EQ(list->PoolSize(EffectType::WallBreak), 4);
    // The keyed table has no size for this type and the positional one says 0; both read as 0.
    EXPECT_EQ(list->PoolSize(EffectType::MaterialGetting), 0);
  }
  EXPECT_TRUE(
      logs.Contains(engine::LogLevel::Error,
                    "Fx/Unknown: /m_EffectTemplateList/WalBreak: unknown name \"WalBreak\""));
}
