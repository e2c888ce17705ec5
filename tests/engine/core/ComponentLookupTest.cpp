// GetComponent remembers its answers per object, GetService per world; these are the ways a
// remembered answer could go stale: a component or service added after a miss, a component
// destroyed after a hit, more kinds asked than are remembered, and kinds found through a base
// class or an interface.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"

namespace {

class Plain : public engine::Behaviour {};
class Tagged {
 public:
  virtual ~Tagged() = default;
};
class Derived : public Plain, public Tagged {};
template <int N>
class Kind : public engine::Behaviour {};

TEST(ComponentLookupTest, AnswersFollowAddsAndDestroys) {
  engine::World world;
  engine::SceneObject* obj = world.CreateObject("Obj");
  EXPECT_EQ(obj->GetComponent<Plain>(), nullptr);
  EXPECT_EQ(obj->GetComponent<Tagged>(), nullptr);

  // A miss is not remembered past an add.
  auto* derived = obj->AddComponent<Derived>();
  EXPECT_EQ(obj->GetComponent<Plain>(), derived);
  EXPECT_EQ(obj->GetComponent<Tagged>(), static_cast<Tagged*>(derived));
  EXPECT_EQ(obj->GetComponent<const Derived>(), derived);

  // The first match wins, as before any answer was kept.
  auto* plain = obj->AddComponent<Plain>();
  EXPECT_EQ(obj->GetComponent<Plain>(), derived);
  std::vector<Plain*> all;
  obj->GetComponents(all);
  EXPECT_EQ(all, (std::vector<Plain*>{derived, plain}));
  std::vector<Tagged*> tagged;
  obj->GetComponents(tagged);
  EXPECT_EQ(tagged, std::vector<Tagged*>{derived});

  // A hit is not remembered past the end of the frame that destroyed it.
  world.Destroy(derived);
  world.RunFrame(1.0f / 60);
  Plain* left = obj->GetComponent<Plain>();
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(dynamic_cast<Derived*>(left), nullptr);
  EXPECT_EQ(obj->GetComponent<Tagged>(), nullptr);
}

TEST(ComponentLookupTest, MoreKindsThanRememberedStillAnswerRight) {
  engine::World world;
  engine::SceneObject* obj = world.CreateObject("Obj");
  auto* k0 = obj->AddComponent<Kind<0>>();
  auto* k2 = obj->AddComponent<Kind<2>>();
  auto* k4 = obj->AddComponent<Kind<4>>();
  auto* k6 = obj->AddComponent<Kind<6>>();
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(obj->GetComponent<Kind<0>>(), k0);
    EXPECT_EQ(obj->GetComponent<Kind<1>>(), nullptr);
    EXPECT_EQ(obj->GetComponent<Kind<2>>(), k2);
    EXPECT_EQ(obj->GetComponent<Kind<3>>(), nullptr);
    EXPECT_EQ(obj->GetComponent<Kind<4>>(), k4);
    EXPECT_EQ(obj->GetComponent<Kind<5>>(), nullptr);
    EXPECT_EQ(obj->GetComponent<Kind<6>>(), k6);
    EXPECT_EQ(obj->GetComponent<Kind<7>>(), nullptr);
  }
  // Each object keeps its own answers.
  engine::SceneObject* other = world.CreateObject("Other");
  EXPECT_EQ(other->GetComponent<Kind<0>>(), nullptr);
  EXPECT_EQ(obj->GetComponent<Kind<0>>(), k0);
}

class FirstService : public engine::Service {};
class SecondService : public engine::Service {};

TEST(ComponentLookupTest, AServiceAddedAfterAMissIsFound) {
  engine::World world;
  auto* first = world.AddService<FirstService>();
  EXPECT_EQ(world.GetService<SecondService>(), nullptr);
  EXPECT_EQ(world.GetService<FirstService>(), first);
  auto* second = world.AddService<SecondService>();
  EXPECT_EQ(world.GetService<SecondService>(), second);
  EXPECT_EQ(world.GetService<const FirstService>(), first);
  EXPECT_EQ(world.GetService<engine::Service>(), first);
}

}  // namespace
