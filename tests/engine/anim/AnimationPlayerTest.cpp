/*
 * Checks clip parsing and sampling, the player's states, fades and layers, and the weight-mixing
 * graph, by what they leave on real objects in a small world. A clip usually comes from Hold, goes
 * into a player state or a graph node, and is sampled when a frame runs; ScaleX then reads the
 * result back. Held values make the arithmetic visible: a number between two clips can only come
 * from blending. The loading case also redirects the assets directory, which is shared by the
 * whole process, and has to put it back.
 */
#include "engine/anim/AnimationPlayer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationGraph.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"

namespace {
using engine::AnimationClip;
using engine::AnimationClipPtr;
using engine::AnimationPlayer;
using engine::AnimChannel;
using engine::EaseCurve;
using engine::Vec3;

// A tenth of a second per frame. The fades are whole multiples of it, so a 0.4 s fade takes
// exactly four frames.
constexpr float kDt = 0.1f;

// Fills the clip directly, without FromJson and its refusals, so length is whatever the caller
// says and need not match the last key.
AnimationClipPtr Clip(std::string name, float length, bool loop,
                      std::vector<engine::AnimCurveBinding> curves) {
  auto c = std::make_shared<AnimationClip>();
  c->name = std::move(name);
  c->length = length;
  c->loop = loop;
  c->curves = std::move(curves);
  return c;
}

// Scale x held at `v` for a second.
AnimationClipPtr Hold(std::string name, float v, bool loop = false, std::string path = "") {
  // An empty path addresses the player's own object, which is the root that ScaleX reads.
  return Clip(std::move(name), 1, loop,
              {{std::move(path), AnimChannel::ScaleX, EaseCurve::Constant(0, 1, v)}});
}

// The members are initialised in this order and each needs the one before it: the world makes the
// root, and the root carries the player.
struct Scene {
  engine::World world;
  engine::SceneObject* root = world.CreateObject("root");
  AnimationPlayer* player = root->AddComponent<AnimationPlayer>();
  float ScaleX() const { return root->GetTransform().LocalScale().x; }
};

TEST(AnimationClipJson, ReadsLengthLoopAndCurves) {
  AnimationClip clip;
  std::string error;
  ASSERT_TRUE(AnimationClip::FromJson(nlohmann::json::parse(R"({"loop": true, "curves": [
      {"path": "A/B", "property": "euler.z", "keys": [[0, 0], [0.8, 30]]},
      {"property": "color.a", "keys": [[0, 1], [1.5, 0]]}]})"),
                                      clip, &error))
      << error;
  EXPECT_TRUE(clip.loop);
  EXPECT_FLOAT_EQ(clip.length, 1.5f);  // the last key of any curve
  ASSERT_EQ(clip.curves.size(), 2u);
  EXPECT_EQ(clip.curves[0].path, "A/B");
  EXPECT_EQ(clip.curves[0].channel, AnimChannel::EulerZ);
  // A curve without a path key is accepted and gets the empty path.
  EXPECT_EQ(clip.curves[1].path, "");
}

// The json must itself parse, because the test parses it before FromJson sees it and a syntax
// error would throw there. The fault is a fragment to find in the error text, not the whole
// message.
struct BadClip {
  const char* json;
  const char* fault;
};

class AnimationClipBadJson : public testing::TestWithParam<BadClip> {};

TEST_P(AnimationClipBadJson, IsRefusedWithTheFault) {
  AnimationClip clip;
  // A refusal must not reset the output clip; overwriting it with a fresh one would lose this
  // name.
  clip.name = "kept";
  std::string error;
  EXPECT_FALSE(AnimationClip::FromJson(nlohmann::json::parse(GetParam().json), clip, &error));
  EXPECT_NE(error.find(GetParam().fault), std::string::npos) << error;
  EXPECT_EQ(clip.name, "kept");
}

// Curves and keys are counted from 0, so the last case blames curve 1, the second one. With no
// curves there is no last key to take a length from, which is why the bare looping clip is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationClipBadJson,
    testing::Values(
        BadClip{"[]", "a clip is an object"}, BadClip{"{}", "\"curves\" is missing"},
        BadClip{R"({"curves": [], "lenght": 1})", "unknown key \"lenght\""},
        BadClip{R"({"curves": [], "length": -1})", "\"length\" must be"},
        BadClip{R"({"curves": [], "loop": 1})", "\"loop\" is not"},
        BadClip{R"({"curves": [], "loop": true})", "looping clip needs a length"},
        BadClip{R"({"curves": [{"property": "scale.w", "keys": []}]})", "curve 0: \"property\""},
        BadClip{R"({"curves": [{"path": 3, "property": "scale.x", "keys": []}]})",
                "curve 0: \"path\""},
        BadClip{R"({"curves": [{"property": "scale.x"}]})", "curve 0: \"keys\" is missing"},
        BadClip{R"({"curves": [{"property": "scale.x", "keys": [[0]]}]})",
                "curve 0: curve key 0 is malformed"},
        BadClip{R"({"curves": [{"property": "scale.x", "keys": []},
                               {"property": "scale.x", "keys": []}]})",
                "curve 1 animates \"\" scale.x a second time"}));

TEST(AnimationClipLoad, NamesTheFileAndTheFault) {
  namespace fs = std::filesystem;
  const fs::path saved = engine::Resources::AssetsDir();
  const fs::path dir = fs::temp_directory_path() / "spinrace_anim_clip_test";
  fs::create_directories(dir / "Anim");
  // The stream is a temporary, closed at the end of the statement, so the file is complete on disk
  // before Load opens it.
  std::ofstream(dir / "Anim" / "Good.json")
      << R"({"curves": [{"property": "scale.y", "keys": [[0, 0], [0.5, 1]]}]})";
  std::ofstream(dir / "Anim" / "Broken.json") << "{\"curves\": [";
  std::ofstream(dir / "Anim" / "Bad.json") << R"({"curves": [{"property": "size"}]})";
  engine::Resources::SetAssetsDir(dir);
  engine::LogCapture logs;
  const AnimationClipPtr good = AnimationClip::Load("Anim/Good");
  const AnimationClipPtr broken = AnimationClip::Load("Anim/Broken");
  const AnimationClipPtr bad = AnimationClip::Load("Anim/Bad");
  const AnimationClipPtr missing = AnimationClip::Load("Anim/Missing");
  // Put back before the first ASSERT, which would return early on failure and leave later tests
  // with a deleted assets directory.
  engine::Resources::SetAssetsDir(saved);
  fs::remove_all(dir);
  ASSERT_TRUE(good);
  // The name is the last part of the path, without the folder.
  EXPECT_EQ(good->name, "Good");
  EXPECT_FLOAT_EQ(good->length, 0.5f);
  EXPECT_FALSE(broken);
  EXPECT_FALSE(bad);
  EXPECT_FALSE(missing);
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "Animation clip Anim/Broken: not valid JSON"));
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "Animation clip Anim/Bad: curve 0"));
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "Anim/Missing"));
}

TEST(AnimationClipTime, WrapsLoopsAndHoldsOthers) {
  const AnimationClipPtr once = Hold("once", 1);
  const AnimationClipPtr loop = Hold("loop", 1, true);
  EXPECT_FLOAT_EQ(once->SampleTime(2.5f), 1.0f);
  EXPECT_FLOAT_EQ(once->SampleTime(-1), 0.0f);
  EXPECT_FLOAT_EQ(loop->SampleTime(2.25f), 0.25f);
  // Negative time wraps back from the end, giving 0.75; a plain fmod would stay at -0.25.
  EXPECT_FLOAT_EQ(loop->SampleTime(-0.25f), 0.75f);
  EXPECT_FLOAT_EQ(loop->NormalizedTime(2.5f), 2.5f);  // loops count on past 1
  EXPECT_FLOAT_EQ(Clip("none", 0, false, {})->NormalizedTime(0),
                  1.0f);  // nothing to play: at its end
}

TEST(AnimationPlayer, CrossFadeBlendsByWeightThenAdoptsTheNextState) {
  Scene s;
  s.player->AddState("A", Hold("a", 1));
  s.player->AddState("B", Hold("b", 3));
  s.world.RunFrame(kDt);
  EXPECT_FLOAT_EQ(s.ScaleX(), 1);
  s.player->CrossFade("B", 0.4f, -1, 0.25f);
  EXPECT_TRUE(s.player->CurrentStateInfo().IsName("A"));
  EXPECT_TRUE(s.player->NextStateInfo().IsName("B"));
  EXPECT_FLOAT_EQ(s.player->NextStateInfo().normalizedTime, 0.25f);  // the offset
  // Each frame is blended before the fade advances: the weights of B are 0, 0.25, 0.5 and 0.75, so
  // 1 + 2 * 0.5 gives 2 on the third. The fourth frame still shows 2.5 but completes the 0.4 s, so
  // B is already the current state after it.
  const float expected[] = {1, 1.5f, 2, 2.5f};
  for (float e : expected) {
    s.world.RunFrame(kDt);
    EXPECT_NEAR(s.ScaleX(), e, 1e-4f);
    EXPECT_TRUE(s.player->IsInTransition() || e == 2.5f);
  }
  EXPECT_FALSE(s.player->IsInTransition());
  EXPECT_TRUE(s.player->CurrentStateInfo().IsName("B"));
  EXPECT_FALSE(s.player->NextStateInfo().IsName("B"));
  // B kept running through the fade: offset 0.25 plus four frames of 0.1 on a one second clip.
  EXPECT_NEAR(s.player->CurrentStateInfo().normalizedTime, 0.65f, 1e-4f);
  s.world.RunFrame(kDt);
  EXPECT_FLOAT_EQ(s.ScaleX(), 3);
}

TEST(AnimationPlayer, SpeedsScaleTimeAndUnknownStatesAreLogged) {
  Scene s;
  s.player->AddState("A", Hold("a", 1), 2);
  s.player->SetSpeed(0.5f);
  engine::LogCapture logs;
  s.player->Play("Nope");
  // A second state of the same name is refused and the first one stays.
  EXPECT_FALSE(s.player->AddState("A", Hold("again", 2)));
  s.world.RunFrames(4, kDt);
  // Four frames of 0.1 s, times the state's speed 2 and the player's 0.5, make 0.4. The state info
  // below reports the state's own speed, not the product.
  EXPECT_NEAR(s.player->CurrentStateInfo().normalizedTime, 0.4f, 1e-5f);
  EXPECT_FLOAT_EQ(s.player->CurrentStateInfo().speed, 2);
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "no state \"Nope\""));
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "already has a state \"A\""));
}

TEST(AnimationPlayer, BindsChildPathsEulerAndColours) {
  Scene s;
  engine::SceneObject* flag = s.world.CreateObject("Flag", &s.root->GetTransform());
  engine::SceneObject* cloth = s.world.CreateObject("Cloth", &flag->GetTransform());
  auto* mesh = cloth->AddComponent<engine::MeshRenderer>();
  mesh->SetSharedMaterial(std::make_shared<engine::Material>("shared", engine::ColorF{1, 1, 1, 1}));
  auto* image = flag->AddComponent<engine::Image>();
  // Three bindings have a target and two do not: there is no child Gone, and the root has nothing
  // to tint. The bad ones must not stop the others.
  s.player->AddState("Wave",
                     Clip("wave", 1, false,
                          {{"Flag/Cloth", AnimChannel::EulerY, EaseCurve::Constant(0, 1, 180)},
                           {"Flag/Cloth", AnimChannel::ColorG, EaseCurve::Constant(0, 1, 0.5f)},
                           {"Flag", AnimChannel::ColorA, EaseCurve::Constant(0, 1, 0.25f)},
                           {"Flag/Gone", AnimChannel::PositionX, EaseCurve::Constant(0, 1, 1)},
                           {"", AnimChannel::ColorR, EaseCurve::Constant(0, 1, 1)}}));
  engine::LogCapture logs;
  // Two frames, so a warning repeated per frame would be counted twice.
  s.world.RunFrames(2, kDt);
  EXPECT_NEAR(cloth->GetTransform().LocalEulerAngles().y, 180, 1e-3f);
  EXPECT_FLOAT_EQ(mesh->GetMaterial().Color().g, 0.5f);
  EXPECT_TRUE(mesh->HasMaterialCopy());
  EXPECT_FLOAT_EQ(mesh->SharedMaterial()->Color().g, 0.5f);  // the copy, not the shared one
  EXPECT_FLOAT_EQ(image->Color().a, 0.25f);
  // A missing child and an object with nothing to tint are logged once, not every frame.
  EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "nothing to animate at \"Flag/Gone\""), 1);
  EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "nothing to animate at \"\" for color.r"), 1);
}

TEST(AnimationPlayer, StatesWithoutAChannelPullItBackToItsRestValue) {
  Scene s;
  // Set before the first frame, so 2 is the rest value that the fade returns to.
  s.root->GetTransform().SetLocalScale(Vec3(2));
  s.player->AddState("Pop", Hold("pop", 4));
  s.player->AddState("Rest", Clip("rest", 1, false, {}));
  s.world.RunFrame(kDt);
  EXPECT_FLOAT_EQ(s.ScaleX(), 4);
  s.player->CrossFade("Rest", 0.2f);
  // The first fade frame has weight 0 and still shows 4; the second has 0.5, giving 4 * 0.5 + 2 *
  // 0.5 = 3.
  s.world.RunFrames(2, kDt);
  EXPECT_FLOAT_EQ(s.ScaleX(), 3);  // halfway between 4 and where it was bound
  s.world.RunFrame(kDt);
  EXPECT_FLOAT_EQ(s.ScaleX(), 2);
}

TEST(AnimationPlayer, WritesOnlyChangesSoCodeMovesBetweenThemStay) {
  Scene s;
  s.player->AddState("Hold", Hold("hold", 2));
  s.player->AddState("Grow", Hold("grow", 5));
  s.world.RunFrame(kDt);
  s.root->GetTransform().SetLocalScale(Vec3(7));
  // The clip still yields 2, the value already written, so nothing is written over the 7. Grow
  // yields 5, a change, and takes the scale back.
  s.world.RunFrames(3, kDt);
  EXPECT_FLOAT_EQ(s.ScaleX(), 7);
  s.player->Play("Grow");
  s.world.RunFrame(kDt);
  EXPECT_FLOAT_EQ(s.ScaleX(), 5);
  EXPECT_FLOAT_EQ(s.root->GetTransform().LocalScale().y, 7);  // not animated: left alone
}

TEST(AnimationPlayer, UpperLayersReplaceWhatTheyAnimateByTheirWeight) {
  Scene s;
  s.player->AddState("Base", Hold("base", 1));
  // The last two arguments are speed 1 and layer 1.
  s.player->AddState("Over", Hold("over", 5), 1, 1);
  s.player->SetLayerWeight(1, 0.25f);
  s.world.RunFrame(kDt);
  // A quarter of the way from the base value to the upper one: 1 + (5 - 1) * 0.25.
  EXPECT_FLOAT_EQ(s.ScaleX(), 2);
  EXPECT_TRUE(s.player->CurrentStateInfo(1).IsName("Over"));
  EXPECT_FALSE(s.player->CurrentStateInfo(0).IsName("Over"));
}

TEST(AnimationPlayer, DisableResetsToTheDefaultStateUnlessKept) {
  for (bool keep : {false, true}) {
    Scene s;
    s.player->AddState("A", Hold("a", 1));
    s.player->AddState("B", Hold("b", 2));
    s.player->SetKeepStateOnDisable(keep);
    s.player->Play("B", -1, 0.5f);
    s.world.RunFrame(kDt);
    s.root->SetActive(false);
    s.root->SetActive(true);
    EXPECT_EQ(s.player->CurrentStateInfo().IsName("B"), keep) << keep;
    // Kept, B stands at its start of 0.5 plus one frame of 0.1. Otherwise the player is back at
    // the start of A, the first state added; no frame has run since it was enabled again.
    EXPECT_NEAR(s.player->CurrentStateInfo().normalizedTime, keep ? 0.6f : 0, 1e-5f) << keep;
  }
}

TEST(AnimationGraph, MixesNormalisedWeightsAndAdvancesOnlyWhilePlaying) {
  Scene s;
  engine::AnimationGraph graph;
  const int mixer = graph.AddMixerNode(2);
  const int a = graph.AddClipNode(Hold("a", 1));
  const int b = graph.AddClipNode(Hold("b", 5));
  ASSERT_TRUE(graph.Connect(a, mixer, 0));
  ASSERT_TRUE(graph.Connect(b, mixer, 1));
  EXPECT_FALSE(graph.Connect(b, mixer, 1));  // input taken
  graph.SetOutput("output", s.player, mixer);
  // Weights need not add up to 1: 3 and 1 are divided by their sum.
  graph.SetInputWeight(mixer, 0, 3);
  graph.SetInputWeight(mixer, 1, 1);
  graph.SetSpeed(b, 2);
  s.world.RunFrame(kDt);
  EXPECT_FLOAT_EQ(s.ScaleX(), 1);  // not playing yet: nothing written, no time
  EXPECT_FLOAT_EQ(graph.Time(a), 0);
  graph.Play();
  s.world.RunFrame(kDt);
  EXPECT_FLOAT_EQ(s.ScaleX(), 2);  // 0.75 * 1 + 0.25 * 5
  EXPECT_FLOAT_EQ(graph.Time(a), kDt);
  EXPECT_FLOAT_EQ(graph.Time(b), 2 * kDt);
  graph.Stop();
  s.world.RunFrame(kDt);
  // Stopping freezes the time where it was instead of rewinding it.
  EXPECT_FLOAT_EQ(graph.Time(a), kDt);
  graph.Destroy();
  EXPECT_EQ(s.player->Graph(), nullptr);
  // A destroyed graph takes no more nodes and answers -1.
  EXPECT_EQ(graph.AddClipNode(Hold("c", 1)), -1);
}

// The graph and the player refer to each other without owning, so either may go first. The scene
// sits in a unique_ptr to let the test choose the order.
TEST(AnimationGraph, OutlivedByItsPlayerOrOutlivingIt) {
  auto s = std::make_unique<Scene>();
  {
    // Leaves its block while still playing and without Destroy, so the destructor has to detach it
    // from the player.
    engine::AnimationGraph graph;
    graph.SetOutput("output", s->player, graph.AddClipNode(Hold("a", 2)));
    graph.Play();
    s->world.RunFrame(kDt);
    EXPECT_FLOAT_EQ(s->ScaleX(), 2);
  }
  EXPECT_EQ(s->player->Graph(), nullptr);
  s->world.RunFrame(kDt);  // the player no longer reads the dead graph
  engine::AnimationGraph graph;
  graph.SetOutput("output", s->player, graph.AddClipNode(Hold("a", 2)));
  s.reset();
  graph.Play();
  graph.Destroy();  // the player went first: nothing to detach from
}

}  // namespace
