/*
 * Runs the helpers for transforms, scene objects, components, plain values and meshes on small
 * inputs and compares the outcome with results worked out by hand. The scene tests share a fixture
 * that builds a little hierarchy in its own world and turns object lists into names, so an
 * expectation checks order as well as content. Later steps in a test often build on the state
 * earlier ones left, so their order matters. The value and mesh tests need no world.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "util/BehaviourExtension.h"
#include "util/ComponentExtension.h"
#include "util/SceneObjectExtension.h"
#include "util/TransformExtension.h"
#include "util/ValueExtensions.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

class SceneHelpersTest : public ::testing::Test {
 protected:
  SceneObject* Make(const char* name, SceneObject* parent = nullptr) {
    SceneObject* o = world.CreateObject(name);
    if (parent) o->GetTransform().SetParent(&parent->GetTransform(), false);
    return o;
  }
  // Keeps order and duplicates, so two objects called "A" give two entries. The list must hold no
  // null pointer.
  static std::vector<std::string> Names(const std::vector<SceneObject*>& objects) {
    std::vector<std::string> out;
    for (SceneObject* o : objects) out.push_back(o->Name());
    return out;
  }
  engine::World world;
};

// Compares each axis within 0.001, since rotations and parent transforms leave rounding errors. A
// failure is reported here, not at the caller's line.
void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

// The parent is shifted and turned 90 degrees about y, so local and world axes differ and a helper
// that edits the wrong space shows up.
TEST_F(SceneHelpersTest, TransformEditsKeepTheComponentsTheyDoNotName) {
  SceneObject* parent = Make("Parent");
  parent->GetTransform().SetPosition({10, 0, 0});
  parent->GetTransform().SetLocalEulerAngles({0, 90, 0});
  SceneObject* child = Make("Child", parent);
  engine::Transform& t = child->GetTransform();
  t.SetLocalPosition({1, 2, 3});
  t.SetLocalScale({2, 2, 2});

  // Read back instead of written out, because x and z depend on the parent's turn; the later
  // checks then only add the edits to it.
  const Vec3 placed = t.Position();
  TransformExtension::SetPositionY(t, 7);
  ExpectNear(t.Position(), {placed.x, 7, placed.z});
  TransformExtension::AddPositionX(t, 1);
  ExpectNear(t.Position(), {placed.x + 1, 7, placed.z});

  TransformExtension::SetLocalPositionXZ(t, 4, 5);
  ExpectNear(t.LocalPosition(), {4, t.LocalPosition().y, 5});
  TransformExtension::AddLocalScaleY(t, 1);
  ExpectNear(t.LocalScale(), {2, 3, 2});

  // World angles: x changes, the world y and z the child has through its parent stay.
  TransformExtension::SetEulerAnglesX(t, 30);
  // The child has had no rotation of its own, so the 90 about y comes wholly from the parent.
  ExpectNear(t.EulerAngles(), {30, 90, 0});
  TransformExtension::SetLocalEulerAnglesZ(t, 45);
  EXPECT_NEAR(t.LocalEulerAngles().z, 45, 1e-3f);

  TransformExtension::Clear(t);
  // The position must be the world origin although the parent stands at x = 10, while scale and
  // angles are checked in local space.
  ExpectNear(t.Position(), {0, 0, 0});
  ExpectNear(t.LocalScale(), {1, 1, 1});
  ExpectNear(t.LocalEulerAngles(), {0, 0, 0});
}

TEST_F(SceneHelpersTest, NamesAndPaths) {
  SceneObject* a = Make("A");
  SceneObject* b = Make("B", a);
  SceneObject* wall = Make("Wall(Clone)", b);
  EXPECT_EQ(SceneObjectExtension::FullName(*b), "A/B");

  SceneObjectExtension::TrimCloneSuffix(*wall);
  EXPECT_EQ(wall->Name(), "Wall");
  // A second trim finds no suffix and must leave the name alone.
  SceneObjectExtension::TrimCloneSuffix(*wall);
  EXPECT_EQ(wall->Name(), "Wall");

  // The path starts below the object searched from, so "A" is not part of it. A missing name and
  // an empty path both give null.
  EXPECT_EQ(SceneObjectExtension::FindSceneObject(*a, "B/Wall"), wall);
  EXPECT_EQ(SceneObjectExtension::FindSceneObject(*a, "B/None"), nullptr);
  EXPECT_EQ(SceneObjectExtension::FindSceneObject(*a, ""), nullptr);
  EXPECT_EQ(SceneObjectExtension::GetChild(*a, 0), b);
  EXPECT_EQ(SceneObjectExtension::GetChild(*a, 1), nullptr);
  EXPECT_EQ(&SceneObjectExtension::GetRoot(*wall), a);
}

// The first "A" under the root is a dead end without "B". A search that stopped at the first
// matching name would return null instead of trying the deeper "A".
TEST_F(SceneHelpersTest, DeepSearchGoesOnPastAnObjectWithoutThePath) {
  // Root ─ A (no B) ; Root ─ X ─ A ─ B ─ C
  SceneObject* root = Make("Root");
  Make("A", root);
  SceneObject* x = Make("X", root);
  SceneObject* a2 = Make("A", x);
  SceneObject* c = Make("C", Make("B", a2));
  EXPECT_EQ(SceneObjectExtensions::FindDeep(*root, "A/B/C", false), c);
  EXPECT_EQ(SceneObjectExtensions::FindDeep(*root, "A/B/D", false), nullptr);
  EXPECT_EQ(Names(SceneObjectExtensions::FindDeepList(*root, "A", false)),
            (std::vector<std::string>{"A", "A"}));

  // Switching X off hides everything beneath it, though C's own flag stays on. The last argument
  // decides whether such objects are still found.
  x->SetActive(false);
  EXPECT_EQ(SceneObjectExtensions::FindDeep(*root, "A/B/C", false), nullptr);
  EXPECT_EQ(SceneObjectExtensions::FindDeep(*root, "A/B/C", true), c);
  EXPECT_EQ(SceneObjectExtension::FindSceneObjectDeep(*root, "C", false), nullptr);
  EXPECT_EQ(SceneObjectExtension::FindSceneObjectDeep(*root, "C", true), c);
}

TEST_F(SceneHelpersTest, ChildrenListsAndComponents) {
  SceneObject* root = Make("Root");
  SceneObject* a = Make("A", root);
  Make("A1", a);
  SceneObject* b = Make("B", root);
  b->SetActive(false);
  Make("B1", b);
  // The order is depth first, each child followed by its own children, and the root is left out. B
  // is off, so B1 drops out with it.
  EXPECT_EQ(Names(SceneObjectExtension::GetChildren(*root, false)),
            (std::vector<std::string>{"A", "A1"}));
  EXPECT_EQ(Names(SceneObjectExtension::GetChildren(*root, true)),
            (std::vector<std::string>{"A", "A1", "B", "B1"}));
  // Takes no flag for inactive objects: B is listed although it is off.
  EXPECT_EQ(Names(SceneObjectExtension::GetChildrenWithoutGrandchildren(*root)),
            (std::vector<std::string>{"A", "B"}));

  auto* image = root->AddComponent<engine::Image>();
  a->AddComponent<engine::Image>();
  EXPECT_EQ(SceneObjectExtension::SafeGetComponent<engine::Image>(*root), image);
  // Root carries an Image too, so a count of 1 shows that the starting object is left out.
  EXPECT_EQ(
      ComponentExtension::GetComponentsInChildrenWithoutSelf<engine::Image>(*image, false).size(),
      1u);
  ComponentExtension::SetSceneObjectActive(*image, false);
  EXPECT_FALSE(ComponentExtension::IsSceneObjectActive(*image));
  // Switched on again because the removal below depends on what is active.
  ComponentExtension::SetSceneObjectActive(*image, true);

  SceneObjectExtension::RemoveChildren(*root);
  // A frame runs before the check, so it holds whether objects go at once or at the end of the
  // frame.
  world.RunFrames(1);
  EXPECT_EQ(Names(SceneObjectExtension::GetChildren(*root, true)),
            (std::vector<std::string>{"B", "B1"}));  // only the active ones go
}

TEST_F(SceneHelpersTest, ReparentingKeepsTheWorldPlacement) {
  SceneObject* a = Make("A");
  a->GetTransform().SetPosition({5, 0, 0});
  SceneObject* b = Make("B");
  b->GetTransform().SetPosition({1, 1, 1});
  SceneObjectExtension::SetParent(*b, *a);
  ExpectNear(b->GetTransform().Position(), {1, 1, 1});
  // World x stays 1 under a parent at 5, so local x becomes 1 - 5 = -4.
  ExpectNear(b->GetTransform().LocalPosition(), {-4, 1, 1});
  EXPECT_TRUE(SceneObjectExtension::HasParent(*b));
  // Under a component: its object becomes the parent.
  SceneObject* c = Make("C");
  SceneObjectExtension::SetParent(*c, *b->AddComponent<engine::Image>());
  EXPECT_EQ(SceneObjectExtension::GetParent(*c), b);
  ExpectNear(c->GetTransform().Position(), {0, 0, 0});
  // The layer is set on A but checked on its child B, which proves that it travels down.
  SceneObjectExtension::SetLayerRecursively(*a, 5);
  EXPECT_TRUE(SceneObjectExtension::CompLayer(*b, 5));
}

TEST(ValueHelpersTest, PathsAndSequences) {
  // An extension is dropped only if the last path part has one; a bare trailing dot does not
  // count. In "folder.txt/a.txt" the ".txt" goes from the folder name as well.
  struct Case {
    const char* in;
    const char* out;
  } paths[] = {{"a.txt", "a"},       {"folder.txt/a.txt", "folder/a"},
               {"a", "a"},           {"dir.d/a", "dir.d/a"},
               {"a.b/c.", "a.b/c."}, {"c.", "c."}};
  for (const Case& c : paths) EXPECT_EQ(PathExtension::GetPathWithOutExtension(c.in), c.out);

  // The closest value below 5 is 4, and its duplicate does no harm. With nothing below the limit
  // there is no result.
  EXPECT_EQ(SequenceExtension::NearestLess({1, 4, 7, 4}, 5), 4);
  EXPECT_EQ(SequenceExtension::NearestLess({6, 7}, 5), std::nullopt);
  EXPECT_TRUE(FloatExtensions::SafeEquals(1.0f, 1.05f, 0.1f));
  EXPECT_FALSE(FloatExtensions::SafeEquals(1.0f, 1.2f, 0.1f));
  EXPECT_EQ(QueryExtensions::RandomAt(std::vector<int>{}), nullptr);
  // With one element the random pick is certain. The temporary vector lives until the end of the
  // statement, so the pointer must not be kept beyond it.
  EXPECT_EQ(*QueryExtensions::RandomAt(std::vector<int>{9}), 9);
  auto even = [](int v) { return v % 2 == 0; };
  EXPECT_EQ(QueryExtensions::WhereIf(std::vector<int>{1, 2, 3, 4}, true, even),
            (std::vector<int>{2, 4}));
  // With the condition false the filter is skipped and the whole list comes back.
  EXPECT_EQ(QueryExtensions::WhereIf(std::vector<int>{1, 2}, false, even),
            (std::vector<int>{1, 2}));
}

enum class Passer { Player, Com1 };

// Names must match exactly, including case and blanks, and a number must belong to a declared
// value: "1" is Com1, while "2" and "-1" fail.
TEST(ValueHelpersTest, EnumsParseByNameOrNumber) {
  struct Case {
    const char* text;
    bool ok;
    Passer expected;
  } cases[] = {{"Player", true, Passer::Player}, {"Com1", true, Passer::Com1},
               {"1", true, Passer::Com1},        {"com1", false, Passer::Com1},
               {"2", false, Passer::Com1},       {"", false, Passer::Com1},
               {"-1", false, Passer::Com1},      {"Com1 ", false, Passer::Com1}};
  for (const Case& c : cases) {
    Passer out = Passer::Com1;
    // 7 matches no enumerator, so a failed parse that wrote a default would be noticed.
    if (!c.ok) out = static_cast<Passer>(7);  // untouched on failure
    EXPECT_EQ(EnumExtension::TryParse(c.text, out), c.ok) << c.text;
    const Passer expected = c.ok ? c.expected : static_cast<Passer>(7);
    EXPECT_EQ(out, expected) << c.text;
  }
}

TEST(MeshHelpersTest, SplitCornersShareOneAveragedNormal) {
  engine::Mesh mesh;
  // One corner of a cube, split into three vertices with the three face normals.
  mesh.positions = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}};
  mesh.normals = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, -1, 0}};
  // Vertices at the same position get the mean of their normals: (1, 1, 1) / 3, not scaled back to
  // unit length. The fourth vertex shares its position with no other and keeps its normal.
  ComponentExtension::MeshNormalAverage(mesh);
  const float third = 1.0f / 3.0f;
  for (int i = 0; i < 3; ++i) ExpectNear(mesh.normals[i], {third, third, third});
  ExpectNear(mesh.normals[3], {0, -1, 0});
}

}  // namespace
