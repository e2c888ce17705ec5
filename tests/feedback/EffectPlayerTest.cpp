/*
 * Follows a pooled effect player from Play to its return to the pool, and checks a simpler player
 * that restarts a list of emitters. The manager finds a template by the type's index, takes a
 * player from that type's pool and starts its emitters. When the emitters marked as used have
 * stopped, the player sets its end flag, raises OnEndEvent and goes back to the pool switched off.
 * The world's frames drive this, so tests run just short of or just past an emitter's life to see
 * the change.
 */
#include "feedback/Effect/EffectPlayer.h"

#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "feedback/Effect/EffectManager.h"
#include "feedback/Effect/ParticleEndJudge.h"
#include "feedback/ParticlePlayer.h"

namespace {

using Effect::EffectPlayer;
using Effect::EffectType;

// One burst of four particles at time 0, each living as long as the emitter runs, so both the
// particle count and the stop time are known.
engine::ParticleSettings Burst(float life) {
  engine::ParticleSettings s;
  s.duration = life;
  s.rateOverTime = 0;
  s.bursts = {{0, 4}};
  s.lifetimeMin = s.lifetimeMax = life;
  return s;
}

// Root player with a used emitter (0.5 s) on a child and an unused one (2 s) on another child.
void RegisterShatter() {
  engine::Templates::Register("Test/Shatter", [](engine::World& world) {
    auto* root = world.CreateObject("Shatter");
    auto* used = world.CreateObject("Shards", &root->GetTransform());
    auto* unused = world.CreateObject("Dust", &root->GetTransform());
    auto* player = root->AddComponent<EffectPlayer>();
    EffectPlayer::ParticleData a, b, none;
    // The emitters sit on children while the player is on the root, so the links have to be set by
    // hand for each new instance.
    a.m_Particle.Reset(used->AddComponent<engine::ParticleEmitter>(Burst(0.5f)));
    b.m_Particle.Reset(unused->AddComponent<engine::ParticleEmitter>(Burst(2.0f)));
    b.m_IsUsed = false;
    player->m_ParticleDataList = {a, b, none};  // an entry without an emitter is skipped
    return root;
  });
}

// Each test gets a fresh world and a manager with one usable type. The manager has not run a frame
// yet, so a test can still replace the list before it prewarms.
class EffectPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterShatter();
    auto list = std::make_shared<Effect::EffectDataList>();
    // The index is the type's value, so WallBreak (2) is the one slot with a template and the
    // empty strings mean there is none.
    list->m_EffectTemplateList = {"", "", "Test/Shatter", "", "", ""};
    manager = world.CreateObject("EffectPlayerManager")->AddComponent<Effect::EffectManager>();
    manager->m_EffectDataList = list;
  }
  engine::ParticleEmitter* Emitter(EffectPlayer* p, int i) {
    return p->m_ParticleDataList[i].Particle();
  }
  SceneObjectPool<EffectPlayer>& Pool() {
    // at() throws if the type has no pool yet, so a player must have been played or prewarmed
    // before this is called.
    return *manager->m_PoolDict.at(static_cast<int>(EffectType::WallBreak));
  }

  engine::World world;
  Effect::EffectManager* manager = nullptr;
};

// The used emitter stops at 0.5 s and the unused one at 2 s, so ending by 0.55 s shows that the
// unused one is not waited for.
TEST_F(EffectPlayerTest, EndsWhenTheUsedEmitterStopsAndGoesBackToItsPool) {
  EffectPlayer* p = manager->Play(EffectType::WallBreak, {0, 1, 0}, nullptr);
  ASSERT_TRUE(p);
  int ended = 0;
  p->OnEndEvent.Add([&](EffectPlayer& who) {
    EXPECT_EQ(&who, p);
    ++ended;
  });
  EXPECT_EQ(Pool().ActiveList().size(), 1u);
  world.RunSeconds(0.45f);
  EXPECT_FALSE(p->IsEnd());
  world.RunSeconds(0.1f);
  EXPECT_TRUE(p->IsEnd());
  // The handler ran exactly once, although the player was also given back to its pool in the same
  // step.
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(p->Owner().ActiveSelf());
  EXPECT_TRUE(Pool().ActiveList().empty());
  // Handed out again: the same object, every emitter restarted.
  EXPECT_EQ(manager->Play(EffectType::WallBreak, {}, nullptr), p);
  EXPECT_FALSE(p->IsEnd());
  EXPECT_TRUE(Emitter(p, 0)->IsEmitting());
  // Being unused affects the end decision alone; this emitter is still played.
  EXPECT_TRUE(Emitter(p, 1)->IsEmitting());
}

// Playing attaches a judge to each emitter and sets its stop action to Callback. The player stores
// the judge's id in the matching entry, so ids must differ for it to tell which emitter stopped.
TEST_F(EffectPlayerTest, JudgesAreAddedOncePerEmitterWithDistinctIds) {
  EffectPlayer* p = manager->Play(EffectType::WallBreak, {}, nullptr);
  auto* j0 = Emitter(p, 0)->GetComponent<Effect::ParticleEndJudge>();
  auto* j1 = Emitter(p, 1)->GetComponent<Effect::ParticleEndJudge>();
  ASSERT_TRUE(j0 && j1);
  EXPECT_NE(j0->Id(), j1->Id());
  EXPECT_EQ(p->m_ParticleDataList[0].Id, j0->Id());
  EXPECT_EQ(Emitter(p, 0)->StopAction(), engine::ParticleStopAction::Callback);
}

TEST_F(EffectPlayerTest, NullParentMeansTheManager) {
  auto* wall = world.CreateObject("Wall");
  EffectPlayer* p = manager->Play(EffectType::WallBreak, {3, 0, 0}, nullptr);
  EXPECT_EQ(p->GetTransform().Parent(), &manager->GetTransform());
  // Past the 0.5 s life, so the player is idle and the next call reuses it under another parent.
  world.RunSeconds(0.6f);
  EffectPlayer* again = manager->Play(EffectType::WallBreak, {3, 0, 0}, &wall->GetTransform());
  EXPECT_EQ(again, p);
  EXPECT_EQ(p->GetTransform().Parent(), &wall->GetTransform());
  EXPECT_NEAR(p->GetTransform().Position().x, 3, 1e-5);
}

TEST_F(EffectPlayerTest, StopGivesBackAndRaisesOnlyWhenAsked) {
  for (bool isCall : {false, true}) {
    SCOPED_TRACE(isCall);
    EffectPlayer* p = manager->Play(EffectType::WallBreak, {}, nullptr);
    int ended = 0;
    const auto h = p->OnEndEvent.Add([&](EffectPlayer&) { ++ended; });
    // A few frames let the burst fire; otherwise a particle count of 0 after Stop would prove
    // nothing.
    world.RunFrames(3);
    p->Stop(isCall);
    EXPECT_EQ(ended, isCall ? 1 : 0);
    EXPECT_FALSE(p->Owner().ActiveSelf());
    EXPECT_FALSE(Emitter(p, 0)->IsEmitting());
    EXPECT_EQ(Emitter(p, 0)->ParticleCount(), 0);
    EXPECT_FALSE(p->IsEnd());  // Stop leaves the flag alone
    EXPECT_TRUE(Pool().ActiveList().empty());
    // The pool hands out the same player in the next round, and this handler refers to a counter
    // that dies with the current one, so it must be removed here.
    p->OnEndEvent.Remove(h);
  }
  // Two stopped players, one object: the pool reuses it.
  EXPECT_EQ(Pool().List().size(), 1u);
}

// Instantiated straight from the template, so no pool is waiting for it: the emitters stop and the
// end flag is set, but the object stays switched on.
TEST_F(EffectPlayerTest, PlayerWithoutManagerOnlyStopsItsEmitters) {
  auto* root = engine::Templates::Instantiate("Test/Shatter");
  auto* p = root->GetComponent<EffectPlayer>();
  p->Stop(true);
  EXPECT_TRUE(root->ActiveSelf());
  EXPECT_FALSE(Emitter(p, 0)->IsEmitting());
  world.RunSeconds(0.6f);
  EXPECT_TRUE(p->IsEnd());
  EXPECT_TRUE(root->ActiveSelf());
}

TEST_F(EffectPlayerTest, PrewarmedPlayersWaitSwitchedOffUnderTheManagerAndArePlayedFirst) {
  auto list = std::make_shared<Effect::EffectDataList>(*manager->m_EffectDataList);
  // Sizes are indexed like the templates: slot 0 asks for 3 but has no template, slot 2 builds two
  // WallBreak players.
  list->m_PoolSizeList = {3, 0, 2};  // a size for a type without a template builds nothing
  manager->m_EffectDataList = list;
  world.RunFrame(1.0f / 60);  // the manager starts
  EXPECT_EQ(manager->m_PoolDict.size(), 1u);
  ASSERT_EQ(Pool().DataList().size(), 2u);
  // Prewarmed players are in the data list, but do not appear in the inactive list until they have
  // been played and returned, as the last check shows.
  EXPECT_TRUE(Pool().InactiveList().empty());
  for (const auto& d : Pool().DataList()) {
    EXPECT_FALSE(d.IsActive);
    EXPECT_FALSE(d.Address->Owner().ActiveSelf());
    EXPECT_EQ(d.Address->GetTransform().Parent(), &manager->GetTransform());
  }
  const size_t objects = world.ObjectCount();
  EffectPlayer* p = manager->Play(EffectType::WallBreak, {0, 1, 0}, nullptr);
  ASSERT_EQ(p, Pool().DataList()[0].Address);
  EXPECT_TRUE(p->Owner().ActiveSelf());
  // The count is unchanged because the player came out of the prewarmed stock.
  EXPECT_EQ(world.ObjectCount(), objects);
  world.RunSeconds(0.6f);
  EXPECT_TRUE(p->IsEnd());
  EXPECT_FALSE(p->Owner().ActiveSelf());
  EXPECT_EQ(Pool().InactiveList().size(), 1u);
}

TEST_F(EffectPlayerTest, TypesWithoutTemplateGiveNull) {
  // Outside the list, or an empty slot.
  EXPECT_EQ(manager->Play(EffectType::MaterialGetting, {}, nullptr), nullptr);
  EXPECT_EQ(manager->Play(static_cast<EffectType>(7), {}, nullptr), nullptr);
  EXPECT_EQ(manager->Play(static_cast<EffectType>(-1), {}, nullptr), nullptr);
  // Failed plays must not leave empty pools behind.
  EXPECT_TRUE(manager->m_PoolDict.empty());
  manager->Release(EffectType::SpinningTopCollide, nullptr);  // nothing to give back to
  manager->m_EffectDataList = nullptr;
  EXPECT_EQ(manager->Play(EffectType::WallBreak, {}, nullptr), nullptr);
}

// An empty slot inside the list counts as found and gives an empty path; Play is what treats that
// as having no template. Indexes 3 and -1 lie outside the three entries and give false with a null
// pointer.
TEST_F(EffectPlayerTest, TryGetEffectTemplateBounds) {
  Effect::EffectDataList list;
  list.m_EffectTemplateList = {"A", "", "C"};
  const struct {
    int type;
    bool found;
    const char* path;
  } cases[] = {
      {0, true, "A"}, {1, true, ""}, {2, true, "C"}, {3, false, nullptr}, {-1, false, nullptr}};
  for (const auto& c : cases) {
    // A non-null junk value makes it visible whether a failed lookup resets the pointer. It is
    // never dereferenced, as the string is read only when found.
    const std::string* out = reinterpret_cast<const std::string*>(&list);  // must be reset
    EXPECT_EQ(list.TryGetEffectTemplate(static_cast<EffectType>(c.type), out), c.found) << c.type;
    if (c.found) {
      ASSERT_TRUE(out);
      EXPECT_EQ(*out, c.path);
    } else {
      EXPECT_EQ(out, nullptr);
    }
  }
}

// The colour set on the first play survives Stop and still applies when the pooled player is
// handed out again.
TEST_F(EffectPlayerTest, SetColorTintsNewParticles) {
  EffectPlayer* p = manager->Play(EffectType::WallBreak, {}, nullptr);
  p->SetColor({1, 0, 0, 1});
  p->Stop(false);
  p = manager->Play(EffectType::WallBreak, {}, nullptr);
  world.RunFrame(1.0f / 60);
  ASSERT_GT(Emitter(p, 0)->ParticleCount(), 0);
  EXPECT_EQ(Emitter(p, 0)->Colors()[0], (engine::ColorF{1, 0, 0, 1}));
}

TEST(ParticlePlayerTest, PlayTwiceRestartsFromTheBeginning) {
  engine::World world;
  auto* obj = world.CreateObject("Celebration");
  auto* player = obj->AddComponent<ParticlePlayer>();
  auto s = Burst(2.0f);
  // Keeps the emitters idle until the player starts them, so the measured time counts from Play.
  s.playOnAwake = false;
  auto* a = world.CreateObject("A", &obj->GetTransform())->AddComponent<engine::ParticleEmitter>(s);
  auto* b = world.CreateObject("B", &obj->GetTransform())->AddComponent<engine::ParticleEmitter>(s);
  // The null entry checks that Play and Stop skip missing emitters.
  player->_particleList = {a, b, nullptr};
  player->Play();
  world.RunSeconds(0.5f);
  EXPECT_GT(a->Time(), 0.4f);
  player->Play();
  // The second Play rewinds the clock and drops the old particles at once; new ones appear with
  // the next frame.
  EXPECT_FLOAT_EQ(a->Time(), 0);
  EXPECT_EQ(a->ParticleCount(), 0);
  EXPECT_TRUE(b->IsEmitting());
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(a->ParticleCount(), 4);  // the burst again
  player->Stop();
  EXPECT_FALSE(a->IsEmitting());
  EXPECT_EQ(b->ParticleCount(), 0);
}

}  // namespace
