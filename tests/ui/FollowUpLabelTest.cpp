/*
 * Checks labels that follow a world-space anchor on the screen, and the manager that hands them
 * out from a pool. A label is taken from the manager, given its camera, anchor and texts by Init,
 * and then moves towards the projected anchor once following is switched on. SmoothDamp does the
 * moving and carries its velocity from step to step. The tests compare label positions with the
 * camera's own projection of the anchor.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/text/RichTextLabel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/LabelScene.h"
#include "ui/UIFollowUpLabel.h"
#include "ui/UIFollowUpLabelManager.h"

namespace {

using engine::Rgba32;
using engine::Vec3;
using Settings = UIFollowUpLabel::TextSettingsData;

constexpr const char* kTemplate = "Test/FollowUpLabel";

// A camera 10 units behind the origin looking along +z, a screen canvas with the label layer,
// and a label manager whose template carries `textsPerLabel` texts.
class FollowUpLabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::SetConsoleEnabled(false);
    engine::Screen::SetSize(540, 960);
    // The template reads updateType and textsPerLabel when a label is built, not when it is
    // registered. A test can change them before its first Take, but labels already in the pool
    // keep what they were built with.
    engine::Templates::Register(kTemplate, [this](engine::World& w) {
      engine::BuildScope scope(w);
      auto* rect = engine::RectTransform::Create(w, "Label");
      auto* label = rect->Owner().AddComponent<UIFollowUpLabel>();
      label->m_UpdateType = updateType;
      // The template's own move time. Init replaces it when given a value and leaves it when given
      // nullopt.
      label->m_MoveTime = 0.5f;
      for (int i = 0; i < textsPerLabel; ++i) {
        auto* text = engine::RectTransform::Create(w, "Text", rect);
        label->m_TextList.emplace_back(text->Owner().AddComponent<engine::RichTextLabel>());
      }
      return &rect->Owner();
    });
    const auto scene = testsupport::LabelScene::Build(world, kTemplate);
    camera = scene.camera;
    layer = scene.layer;
    manager = scene.manager;
    anchor = scene.anchor;
  }
  // The registered function holds a pointer to this fixture and the template registry is shared,
  // so it has to go before the fixture does.
  void TearDown() override { engine::Templates::Clear(); }

  // A failed take is reported but does not stop the test, and the result is then null.
  UIFollowUpLabel* Take() {
    UIFollowUpLabel* label = nullptr;
    EXPECT_TRUE(manager->TryGetLabel(label));
    return label;
  }
  // The text is captured by value because the label keeps the function and calls it after this
  // helper has returned.
  static Settings Plain(std::string text) {
    return Settings(36, {255, 255, 255, 255}, 0.3f, {0, 0, 0, 255}, [text] { return text; });
  }
  // Projects the anchor's position at the time of the call, so a test that moves the anchor gets
  // the new aim. The z is the depth in front of the camera.
  Vec3 Projected() const { return camera->WorldToScreenPoint(anchor->Position()); }

  UIFollowUpLabel::UpdateType updateType = UIFollowUpLabel::UpdateType::Frame;
  int textsPerLabel = 1;
  engine::World world;
  engine::Camera* camera = nullptr;
  engine::RectTransform* layer = nullptr;
  UIFollowUpLabelManager* manager = nullptr;
  engine::Transform* anchor = nullptr;
};

// Each case takes one step from 0 towards 100 and bounds the distance left. The velocity is passed
// by reference and comes back updated.
TEST(FollowUpSmoothing, ApproachesWithoutOvershoot) {
  struct Case {
    const char* name;
    float smoothTime, dt;
    Vec3 velocity;
    float maxRemaining;  // distance left after one step, of the 100 to go
    float minRemaining;
  } cases[] = {
      {"no smooth time sticks to the aim", 0.0f, 1.0f / 60, {0, 0, 0}, 0.01f, 0.0f},
      {"0.1 s trails behind", 0.1f, 1.0f / 60, {0, 0, 0}, 99.0f, 90.0f},
      {"no time passes, nothing moves", 0.1f, 0.0f, {0, 0, 0}, 100.0f, 100.0f},
      {"flung past the aim snaps onto it", 0.1f, 1.0f / 60, {100000, 0, 0}, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vec3 velocity = c.velocity;
    const Vec3 out =
        UIFollowUpLabel::SmoothDamp({0, 0, 0}, {100, 0, 0}, velocity, c.smoothTime, c.dt);
    const float remaining = 100.0f - out.x;
    EXPECT_GE(remaining, c.minRemaining - 1e-4f);
    EXPECT_LE(remaining, c.maxRemaining + 1e-4f);
    // Only the last case starts with a speed. Landing on the aim must also clear that speed, or
    // the next step would carry the label past it.
    if (c.velocity.x > 0) {
      EXPECT_EQ(velocity, Vec3(0));
    }
  }

  // Repeated steps close in monotonically and settle on the aim.
  Vec3 p(0), v(0);
  float last = 100.0f;
  for (int i = 0; i < 120; ++i) {
    p = UIFollowUpLabel::SmoothDamp(p, {100, 0, 0}, v, 0.1f, 1.0f / 60);
    EXPECT_LE(100.0f - p.x, last);
    EXPECT_LE(p.x, 100.0f);
    last = 100.0f - p.x;
  }
  EXPECT_NEAR(p.x, 100.0f, 0.01f);
}

// Init places the label exactly, depth included: the camera stands at z = -10, so an anchor at z =
// 5 has depth 15. The move time passed in replaces the template's 0.5.
TEST_F(FollowUpLabelTest, InitSnapsOntoTheProjectedAnchorWithDepth) {
  anchor->SetPosition({1, 2, 5});
  UIFollowUpLabel* label = Take();
  label->Init(camera, anchor, {Plain("Lv.1")}, 0.1f);
  const Vec3 p = Projected();
  EXPECT_EQ(label->GetTransform().Position(), p);
  EXPECT_FLOAT_EQ(p.z, 15.0f);
  EXPECT_EQ(label->CurrentVelocity(), Vec3(0));
  EXPECT_FLOAT_EQ(label->m_MoveTime, 0.1f);

  // Following starts from rest: the first step moves exactly one smoothing step from there.
  label->SetIsFollowUpActive(true);
  anchor->SetPosition({3, 2, 5});
  // Following aims at depth 0, not at the anchor's depth, so z is smoothed down from 15 while x
  // moves across.
  const Vec3 aim(Projected().x, Projected().y, 0);
  Vec3 v(0);
  // The expected position is worked out with the same function from the same start and zero
  // velocity. Any speed left over from Init would make the label differ.
  const Vec3 expected = UIFollowUpLabel::SmoothDamp(p, aim, v, 0.1f, 1.0f / 60);
  world.RunFrame(1.0f / 60);
  const Vec3 got = label->GetTransform().Position();
  EXPECT_NEAR(got.x, expected.x, 1e-3f);
  EXPECT_NEAR(got.z, expected.z, 1e-3f);
  EXPECT_NEAR(label->CurrentVelocity().x, v.x, 1e-2f);
}

TEST_F(FollowUpLabelTest, InactiveFollowingStaysWhereInitPutIt) {
  UIFollowUpLabel* label = Take();
  label->Init(camera, anchor, {Plain("x")}, 0.0f);
  const Vec3 start = label->GetTransform().Position();
  // Moved while following is off, so the label must stay where Init put it until following is
  // switched on.
  anchor->SetPosition({2, 2, 0});
  world.RunFrames(30);
  EXPECT_EQ(label->GetTransform().Position(), start);

  label->SetIsFollowUpActive(true);
  world.RunFrames(2);
  EXPECT_NEAR(label->GetTransform().Position().x, Projected().x, 0.01f);
  EXPECT_NEAR(label->GetTransform().Position().y, Projected().y, 0.01f);
  EXPECT_NEAR(label->GetTransform().Position().z, 0.0f, 1e-4f);  // the aim is on the screen
}

// With the time scale at 0 no time passes for the smoothing, so the label stays put even though
// its anchor has moved away.
TEST_F(FollowUpLabelTest, FollowingStopsWithTheTimeScale) {
  UIFollowUpLabel* label = Take();
  label->Init(camera, anchor, {Plain("x")}, 0.1f);
  label->SetIsFollowUpActive(true);
  anchor->SetPosition({2, 0, 0});
  world.GetTime().SetTimeScale(0);
  const Vec3 start = label->GetTransform().Position();
  world.RunFrames(30);
  EXPECT_EQ(label->GetTransform().Position(), start);
}

TEST_F(FollowUpLabelTest, ALostAnchorHidesTheLabelUntilItIsHandedOutAgain) {
  UIFollowUpLabel* label = Take();
  label->Init(camera, anchor, {Plain("x")}, 0.1f);
  label->SetIsFollowUpActive(true);
  world.Destroy(&anchor->Object());
  // The label still had its anchor during this frame, so it is hidden only on the next one, when
  // it finds the anchor gone.
  world.RunFrame(1.0f / 60);  // destruction happens at the end of this frame
  EXPECT_TRUE(label->Owner().ActiveSelf());
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(label->Target(), nullptr);
  EXPECT_FALSE(label->Owner().ActiveSelf());

  // Back in the pool and out again, it follows its new anchor.
  manager->Release(label);
  UIFollowUpLabel* again = nullptr;
  // Takes labels until the released one comes round again, so the test does not depend on the
  // order of the pool. The bound ends the search if it never does.
  for (int i = 0; i < 64 && again != label; ++i) again = Take();
  ASSERT_EQ(again, label);
  engine::Transform& next = world.CreateObject("Next")->GetTransform();
  next.SetPosition({1, 2, 5});
  // The new anchor has to be set before the next frame, or the label would find no target and hide
  // itself again.
  again->Init(camera, &next, {Plain("y")}, 0.1f);
  world.RunFrame(1.0f / 60);
  EXPECT_TRUE(again->Owner().ActiveSelf());
  EXPECT_EQ(again->Target(), &next);
}

// The mover shifts the anchor in its Update, so the label's position after one frame shows when it
// followed. Frame and PhysicsStep see the anchor as it was before the move, and LateFrame sees it
// after.
TEST_F(FollowUpLabelTest, EachUpdateTypeFollowsAtItsOwnMoment) {
  // Moves the anchor one unit right in its Update, after the label's own Update.
  struct Mover : engine::Behaviour {
    engine::Transform* target = nullptr;
    void Update() override { target->Translate({1, 0, 0}); }
  };
  struct Case {
    UIFollowUpLabel::UpdateType type;
    float frame;  // a frame shorter than the physics step has no physics step
    bool movesOnShortFrame;
    bool seesThisFramesMove;
  } cases[] = {
      {UIFollowUpLabel::UpdateType::Frame, 0.01f, true, false},
      {UIFollowUpLabel::UpdateType::LateFrame, 0.01f, true, true},
      {UIFollowUpLabel::UpdateType::PhysicsStep, 0.01f, false, false},
      {UIFollowUpLabel::UpdateType::PhysicsStep, 0.02f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    updateType = c.type;
    manager->m_UiFollowUpLabelTemplate = kTemplate;
    UIFollowUpLabel* label = Take();
    label->m_UpdateType = c.type;  // pooled labels keep their first type
    anchor->SetPosition({0, 0, 0});
    // Without a move time a single step lands on the aim, so the label's position tells which
    // anchor position it saw.
    label->Init(camera, anchor, {Plain("x")}, 0.0f);
    label->SetIsFollowUpActive(true);
    auto* mover = world.CreateObject("Mover")->AddComponent<Mover>();
    mover->target = anchor;
    world.RunFrame(0.0f);  // Start of the mover
    // Both readings come after the zero-length frame, so whatever moved in it is already counted.
    const float before = label->GetTransform().Position().x;
    const float projectedBefore = Projected().x;
    world.RunFrame(c.frame);
    const float after = label->GetTransform().Position().x;
    EXPECT_EQ(after != before, c.movesOnShortFrame);
    if (c.movesOnShortFrame) {
      EXPECT_NEAR(after, c.seesThisFramesMove ? Projected().x : projectedBefore, 0.05f);
    }
    // Destruction waits for the end of a frame, which the zero-length one below provides. A mover
    // left over would push the anchor twice in the next case.
    world.Destroy(&mover->Owner());
    manager->Release(label);
    world.RunFrame(0.0f);
  }
}

// Sorting puts the labels in reverse order of being handed out. The first one becomes the last
// child, which is drawn over the others.
TEST_F(FollowUpLabelTest, ReleaseAndSortPutTheFirstHandedOutLabelOnTop) {
  UIFollowUpLabel* a = Take();
  UIFollowUpLabel* b = Take();
  UIFollowUpLabel* c = Take();
  EXPECT_EQ(a->GetTransform().Parent(), &layer->GetTransform());
  EXPECT_TRUE(a->Owner().ActiveSelf());
  auto order = [&] {
    std::vector<UIFollowUpLabel*> out;
    // Released labels stay under the layer and are only switched off, so they are left out of the
    // order.
    for (engine::Transform* t : layer->GetTransform().Children())
      if (t->Object().ActiveSelf()) out.push_back(t->Object().GetComponent<UIFollowUpLabel>());
    return out;
  };
  manager->ActiveLabelsSort();
  EXPECT_EQ(order(), (std::vector<UIFollowUpLabel*>{c, b, a}));

  manager->Release(b);
  EXPECT_FALSE(b->Owner().ActiveSelf());
  EXPECT_EQ(b->GetTransform().Parent(), &layer->GetTransform());
  manager->ActiveLabelsSort();
  EXPECT_EQ(order(), (std::vector<UIFollowUpLabel*>{c, a}));

  // The freed label is reused before a new one is made.
  EXPECT_EQ(Take(), b);
  // Still three, so the last Take made no new label.
  EXPECT_EQ(manager->Pool()->List().size(), 3u);
}

// Following was never switched on and no frame runs, yet both labels land exactly on the anchor,
// whatever their move time.
TEST_F(FollowUpLabelTest, ForceFollowUpOfAllSnapsEveryHandedOutLabel) {
  UIFollowUpLabel* a = Take();
  UIFollowUpLabel* b = Take();
  a->Init(camera, anchor, {Plain("a")}, 0.5f);
  b->Init(camera, anchor, {Plain("b")}, 0.5f);
  anchor->SetPosition({1, 1, 1});
  manager->ActiveLabelsForceFollowUp();
  EXPECT_EQ(a->GetTransform().Position(), Projected());
  EXPECT_EQ(b->GetTransform().Position(), Projected());
}

TEST_F(FollowUpLabelTest, NoLabelsWithoutUsagePermission) {
  manager->UsagePermission = false;
  // Any non-null value will do, as it is never dereferenced. It shows that a refused request sets
  // the pointer to null instead of leaving it as it was.
  UIFollowUpLabel* label = reinterpret_cast<UIFollowUpLabel*>(this);
  EXPECT_FALSE(manager->TryGetLabel(label));
  EXPECT_EQ(label, nullptr);
  EXPECT_EQ(manager->Pool()->List().size(), 0u);
}

TEST_F(FollowUpLabelTest, AMissingTemplateGivesNoLabel) {
  engine::LogCapture capture;
  // The manager was set up while the template existed, so this also shows that the template is
  // looked up when a label is needed.
  engine::Templates::Clear();
  UIFollowUpLabel* label = nullptr;
  EXPECT_FALSE(manager->TryGetLabel(label));
  EXPECT_EQ(label, nullptr);
}

TEST_F(FollowUpLabelTest, TextsTakeDefaultsOnInitAndFunctionsOnUpdate) {
  textsPerLabel = 1;
  UIFollowUpLabel* label = Take();
  engine::RichTextLabel* text = label->m_TextList[0].Get();
  // Both are captured by reference, so changing them later alters what the label's functions
  // return.
  int level = 3;
  std::optional<Rgba32> tint = Rgba32{255, 0, 0, 255};
  // Two settings on a one-text template: only the first text is touched.
  label->Init(camera, anchor,
              {Settings(
                   40, {0, 255, 0, 255}, 0.2f, {0, 0, 255, 255},
                   [&] { return "Lv." + std::to_string(level); }, nullptr, [&] { return tint; }),
               Plain("ignored")},
              std::nullopt);
  // The text function already runs during Init, unlike the colour function.
  EXPECT_EQ(text->Text(), "Lv.3");
  EXPECT_FLOAT_EQ(text->FontSize(), 40);
  EXPECT_EQ(text->Color(), (engine::ColorF{0, 1, 0, 1}));  // the function waits for UpdateValue
  EXPECT_FLOAT_EQ(text->OutlineWidth(), 0.2f);
  EXPECT_FLOAT_EQ(label->m_MoveTime, 0.5f);  // the template's

  level = 4;
  text->SetFontSize(10);  // no font-size function: UpdateValue leaves it
  const uint64_t built = text->GeometryVersion();
  label->UpdateValue();
  EXPECT_EQ(text->Text(), "Lv.4");
  EXPECT_FLOAT_EQ(text->FontSize(), 10);
  EXPECT_EQ(text->Color(), (engine::ColorF{1, 0, 0, 1}));
  // Text and colour both changed, yet the geometry version rises by only one.
  EXPECT_EQ(text->GeometryVersion(), built + 1);

  tint.reset();  // no value: back to the default colour, every time
  label->UpdateValue();
  EXPECT_EQ(text->Color(), (engine::ColorF{0, 1, 0, 1}));
  // A colour set from outside is overwritten by the next UpdateValue, so the default is applied
  // each time and not only when the function's result changes.
  text->SetColor({1, 1, 1, 1});
  label->UpdateValue();
  EXPECT_EQ(text->Color(), (engine::ColorF{0, 1, 0, 1}));

  // Without a text function the text is emptied, not kept.
  label->Init(camera, anchor, {Settings(36, {}, 0, {}, nullptr)}, std::nullopt);
  EXPECT_EQ(text->Text(), "");
}

}  // namespace
