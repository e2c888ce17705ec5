// The shipped effect templates: every type plays, ends by itself in under two seconds and is
// reused afterwards.
#include <gtest/gtest.h>

#include "content/EffectTemplates.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "feedback/Effect/EffectManager.h"
#include "feedback/EffectManagment/EffectManager.h"
#include "feedback/ParticlePlayer.h"

namespace {

// Both managers are made on one object in the world, and the raw pointers stay usable only as long
// as that world lives.
class EffectTemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content::RegisterEffectTemplates();
    auto* managers = world.CreateObject("Managers");
    common = content::AddEffectManager(*managers);
    players = content::AddEffectPlayerManager(*managers);
  }
  // Seconds until the object switches itself off, or -1.
  float SecondsUntilOff(engine::SceneObject& object) {
    // Gives up after 600 frames, ten simulated seconds, so a slow effect still reports its real
    // time. Going off on frame 90 gives 90 / 60 = 1.5. Frames the caller ran earlier are not
    // counted, and the -1 of an effect that never ends fails the callers' lower bound of 0.2.
    for (int frame = 1; frame <= 600; ++frame) {
      world.RunFrame(1.0f / 60);
      if (!object.ActiveSelf()) return frame / 60.0f;
    }
    return -1;
  }
  engine::World world;
  Common::EffectManagment::EffectManager* common = nullptr;
  Effect::EffectManager* players = nullptr;
};

TEST_F(EffectTemplatesTest, LoadWithoutFaults) {
  engine::LogCapture logs;
  // SetUp has already registered the templates, so this is a second registration, and the capture
  // sees only what this one logs.
  content::RegisterEffectTemplates();
  EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0);
  EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 0);
}

TEST_F(EffectTemplatesTest, EveryCommonEffectEndsWithinTwoSecondsAndIsReused) {
  using T = EffectParam::EffectType;
  for (T type : {T::MaterialGetting, T::BridgeObjectBreak, T::SpinningTopCollide,
                 T::SpinningTopPlayerLevelUp, T::SpinningTopComLevelUp}) {
    SCOPED_TRACE(EffectTypeName(type));
    auto* e = common->PlayEffect(type, {0, 1, 0}, nullptr, 0);
    ASSERT_TRUE(e);
    auto* root = e->GetComponent<engine::ParticleEmitter>();
    ASSERT_TRUE(root);
    world.RunFrame(1.0f / 60);
    EXPECT_GT(root->ParticleCount(), 0);
    // The root emitter decides when the effect is free: it must outlast its children's.
    std::vector<engine::ParticleEmitter*> all;
    e->Owner().GetComponentsInChildren(all);
    for (auto* child : all) EXPECT_LE(child->MaxDuration(), root->MaxDuration());
    const float seconds = SecondsUntilOff(e->Owner());
    EXPECT_GT(seconds, 0.2f);
    EXPECT_LT(seconds, 2.0f);
    // The same pointer must come back: the finished effect is played again instead of a second one
    // being built. This replay is left running, which is harmless because the next round plays
    // another type.
    EXPECT_EQ(common->PlayEffect(type, {}, nullptr, 0), e);
  }
}

TEST_F(EffectTemplatesTest, WallBreakShattersInTheWallsColourAndEnds) {
  auto* p = players->Play(Effect::EffectType::WallBreak, {0, 1, 5}, nullptr);
  ASSERT_TRUE(p);
  // The colour is given after Play but before the first frame, so the shards counted below must
  // already carry it. Only the blue of the first one is compared, with the 1 passed here.
  p->SetColor({0.2f, 0.4f, 1.0f, 1});
  world.RunFrame(1.0f / 60);
  auto* shards = p->m_ParticleDataList.at(0).Particle();
  ASSERT_GT(shards->ParticleCount(), 0);
  EXPECT_EQ(shards->Colors()[0].b, 1.0f);
  const float seconds = SecondsUntilOff(p->Owner());
  EXPECT_GT(seconds, 0.2f);
  EXPECT_LT(seconds, 2.0f);
  EXPECT_TRUE(p->IsEnd());
}

TEST_F(EffectTemplatesTest, CelebrationWaitsForItsPlayer) {
  auto* root = engine::Templates::Instantiate(content::kCelebrationEffect);
  auto* player = root->GetComponent<ParticlePlayer>();
  ASSERT_TRUE(player);
  ASSERT_FALSE(player->_particleList.empty());
  // Five frames without a Play call show that the effect does not start on its own; the same five
  // frames after Play must produce particles.
  world.RunFrames(5);
  EXPECT_TRUE(player->_particleList[0]->IsStopped());
  player->Play();
  world.RunFrames(5);
  EXPECT_GT(player->_particleList[0]->ParticleCount(), 0);
}

}  // namespace
