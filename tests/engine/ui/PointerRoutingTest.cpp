/*
 * Checks which element a touch reaches and which events it then causes. Tests build canvases and
 * elements through the shared UI scene, send presses, moves and lifts to the event system, and
 * compare a list of names written by button clicks or by Probe. The hit is decided first, by
 * canvas order, tree order and raycast settings; handlers are looked up from there. Since a click
 * needs a press and a lift of the same pointer, the order of the calls matters. The last test
 * follows the group alpha that graphics inherit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/IUiInputSource.h"
#include "engine/ui/PointerEvents.h"

namespace {

using engine::Vec2;

// Adds nothing to the shared scene; it gives these tests a suite name of their own.
class PointerRoutingTest : public uitest::UiScene {};

// Records every pointer event it hears, by name.
class Probe : public engine::Behaviour,
              public engine::IPointerDownHandler,
              public engine::IPointerUpHandler,
              public engine::IPointerClickHandler,
              public engine::IPointerEnterHandler,
              public engine::IPointerExitHandler {
 public:
  // Takes a borrowed list that must stay alive as long as events can reach the probe.
  explicit Probe(std::vector<std::string>* log) : log_(log) {}
  void OnPointerDown(const engine::PointerEventData&) override { Write("down"); }
  void OnPointerUp(const engine::PointerEventData&) override { Write("up"); }
  void OnPointerClick(const engine::PointerEventData&) override { Write("click"); }
  void OnPointerEnter(const engine::PointerEventData&) override { Write("enter"); }
  void OnPointerExit(const engine::PointerEventData&) override { Write("exit"); }

 private:
  // Probes may share one list, so the entries, such as "A:down", also show the order of events
  // across elements.
  void Write(const char* what) { log_->push_back(Owner().Name() + ":" + what); }
  std::vector<std::string>* log_;
};

TEST_F(PointerRoutingTest, TheTopMostElementTakesTheClick) {
  std::vector<std::string> clicks;
  engine::Canvas* back = MakeCanvas("Back", 0);
  engine::Canvas* front = MakeCanvas("Front", 0);
  // The second argument is the sorting order: 5 beats the two canvases at 0, which rank by
  // creation between themselves.
  engine::Canvas* raised = MakeCanvas("Raised", 5);
  // Created first but sorted above everything: only it may take (400, 400).
  MakeButton("raisedButton", raised->Rect(), {380, 380}, {50, 50}, &clicks);
  MakeButton("earlier", back->Rect(), {0, 0}, {200, 200}, &clicks);
  MakeButton("laterSibling", back->Rect(), {100, 100}, {200, 200}, &clicks);
  MakeButton("laterCanvas", front->Rect(), {150, 150}, {30, 30}, &clicks);
  MakeButton("underRaised", front->Rect(), {350, 350}, {100, 100}, &clicks);

  struct Case {
    Vec2 at;
    const char* expected;
  } cases[] = {
      {{50, 50}, "earlier"},        {{120, 120}, "laterSibling"}, {{160, 160}, "laterCanvas"},
      {{400, 400}, "raisedButton"}, {{440, 440}, "underRaised"},
  };
  // Some points lie in several buttons: (160, 160) is inside "earlier", "laterSibling" and
  // "laterCanvas". Comparing with a list of one name also proves that nothing underneath was
  // clicked as well.
  for (const Case& c : cases) {
    clicks.clear();
    Tap(c.at);
    EXPECT_EQ(clicks, std::vector<std::string>{c.expected}) << c.at.x << "," << c.at.y;
  }
  clicks.clear();
  // No button covers this point, so the tap must click nothing.
  Tap({500, 900});
  EXPECT_TRUE(clicks.empty());
}

// Touches follow the drawing order of the tree, not the order the elements were made in: a child
// is drawn over its parent, a later sibling's whole subtree over an earlier one's.
TEST_F(PointerRoutingTest, DrawingOrderDecidesWhatTheTouchHits) {
  std::vector<std::string> clicks;
  engine::Canvas* canvas = MakeCanvas("Canvas");
  // Left spans x 0 to 300 and right 200 to 500, so both cover the strip from 200 to 300 where the
  // children sit.
  auto* left = MakeButton("left", canvas->Rect(), {0, 0}, {300, 300}, &clicks);
  auto* right = MakeButton("right", canvas->Rect(), {200, 0}, {300, 300}, &clicks);
  const auto rect = [](engine::Button* b) { return b->GetComponent<engine::RectTransform>(); };
  // Made last, but inside the earlier sibling: the later sibling still covers it.
  MakeButton("leftChild", rect(left), {220, 10}, {50, 50}, &clicks);
  MakeButton("rightChild", rect(right), {50, 100}, {50, 50}, &clicks);
  engine::Canvas* hidden = MakeCanvas("Hidden", 9);
  MakeButton("underDisabledCanvas", hidden->Rect(), {0, 0}, {500, 500}, &clicks);
  // This canvas would win all the points below by its order of 9; disabled, it must not take part
  // in the hit test.
  hidden->SetEnabled(false);

  // Gives "none" for no click and also for more than one, so a touch that reached two buttons
  // cannot pass for a hit.
  const auto hit = [&](Vec2 at) {
    clicks.clear();
    Tap(at);
    return clicks.size() == 1 ? clicks[0] : std::string("none");
  };
  EXPECT_EQ(hit({230, 20}), "right");
  EXPECT_EQ(hit({260, 110}), "rightChild");
  EXPECT_EQ(hit({10, 10}), "left");
  // Moved to the end of the canvas, the left subtree is drawn last.
  left->GetTransform().SetAsLastSibling();
  EXPECT_EQ(hit({230, 20}), "leftChild");
  // The whole left subtree now lies above the right one, so even "rightChild" is covered here.
  // "leftChild" ends at y 60 and does not reach this point, which leaves "left".
  EXPECT_EQ(hit({260, 110}), "left");
}

TEST_F(PointerRoutingTest, TouchesFallThroughWhatTakesNoRaycasts) {
  std::vector<std::string> clicks;
  engine::Canvas* canvas = MakeCanvas("Canvas");
  MakeButton("below", canvas->Rect(), {0, 0}, {100, 100}, &clicks);
  engine::Button* cover = MakeButton("cover", canvas->Rect(), {0, 0}, {100, 100}, &clicks);
  auto* group = cover->Owner().AddComponent<engine::CanvasGroup>();

  // Shows that "cover" takes the touch while nothing is switched off; without this the cases below
  // could pass for the wrong reason.
  Tap({50, 50});
  EXPECT_EQ(clicks, std::vector<std::string>{"cover"});

  struct Case {
    const char* name;
    // Called with true it makes the cover let touches through, with false it undoes that. The
    // setters mean the opposite, hence the negated flag in each case.
    void (*apply)(engine::SceneObject&, engine::CanvasGroup&, bool);
  } cases[] = {
      {"group blocks no raycasts",
       [](engine::SceneObject&, engine::CanvasGroup& g, bool on) { g.SetBlocksRaycasts(!on); }},
      {"graphic is no raycast target",
       [](engine::SceneObject& o, engine::CanvasGroup&, bool on) {
         o.GetComponent<engine::Image>()->SetRaycastTarget(!on);
       }},
      {"object inactive",
       [](engine::SceneObject& o, engine::CanvasGroup&, bool on) { o.SetActive(!on); }},
      {"graphic disabled", [](engine::SceneObject& o, engine::CanvasGroup&,
                              bool on) { o.GetComponent<engine::Image>()->SetEnabled(!on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.apply(cover->Owner(), *group, true);
    clicks.clear();
    Tap({50, 50});
    EXPECT_EQ(clicks, std::vector<std::string>{"below"});
    // Undone at once, so the next case tests its own setting alone.
    c.apply(cover->Owner(), *group, false);
  }
}

TEST_F(PointerRoutingTest, AParentGroupThatBlocksNoRaycastsPassesItsWholeSubtree) {
  std::vector<std::string> clicks;
  engine::Canvas* canvas = MakeCanvas("Canvas");
  MakeButton("below", canvas->Rect(), {0, 0}, {100, 100}, &clicks);
  engine::RectTransform* screen = MakeElement("Screen", canvas->Rect(), {0, 0}, {540, 960});
  auto* group = screen->Owner().AddComponent<engine::CanvasGroup>();
  MakeButton("onScreen", screen, {0, 0}, {100, 100}, &clicks);

  // The group sits on "Screen", yet the button inside it is passed over too, and the touch reaches
  // the sibling drawn before.
  group->SetBlocksRaycasts(false);
  Tap({50, 50});
  EXPECT_EQ(clicks, std::vector<std::string>{"below"});

  // A nested group that ignores its parents decides for itself.
  clicks.clear();
  // Child 0 is "onScreen", the one element made under "Screen".
  auto* innerGroup =
      screen->GetTransform().GetChild(0)->Object().AddComponent<engine::CanvasGroup>();
  // Cuts the button off from the blocked parent, so its own group, which still blocks raycasts,
  // decides.
  innerGroup->SetIgnoreParentGroups(true);
  Tap({50, 50});
  EXPECT_EQ(clicks, std::vector<std::string>{"onScreen"});
}

TEST_F(PointerRoutingTest, NonInteractableButtonsStillBlockButDoNotClick) {
  std::vector<std::string> clicks;
  engine::Canvas* canvas = MakeCanvas("Canvas");
  MakeButton("below", canvas->Rect(), {0, 0}, {100, 100}, &clicks);
  engine::Button* top = MakeButton("top", canvas->Rect(), {0, 0}, {100, 100}, &clicks);

  // Being interactable affects the click, not the hit: "top" still takes the touch, so "below"
  // hears nothing.
  top->SetInteractable(false);
  Tap({50, 50});
  EXPECT_TRUE(clicks.empty());

  // Switched back on so that the group on the next line is the only thing that stops the click.
  top->SetInteractable(true);
  top->Owner().AddComponent<engine::CanvasGroup>()->SetInteractable(false);
  Tap({50, 50});
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(top->IsInteractable());
}

TEST_F(PointerRoutingTest, ClickNeedsTheReleaseOverThePressedHandler) {
  std::vector<std::string> log;
  engine::Canvas* canvas = MakeCanvas("Canvas");
  engine::Image* a = MakeImage("A", canvas->Rect(), {0, 0}, {100, 100});
  a->Owner().AddComponent<Probe>(&log);
  engine::Image* b = MakeImage("B", canvas->Rect(), {200, 0}, {100, 100});
  b->Owner().AddComponent<Probe>(&log);

  // Pressed on A and lifted over B. The lift is still reported to A, but no click follows because
  // the element under the finger is no longer the pressed one.
  events->PointerDown({50, 50});
  events->PointerMove({250, 50});
  events->PointerUp({250, 50});
  // The press belongs to A wherever it ends; B was only passed over.
  EXPECT_EQ(log,
            (std::vector<std::string>{"A:enter", "A:down", "A:exit", "B:enter", "A:up", "B:exit"}));

  // The same element then gets a plain tap, where press and lift both fall on A and the click does
  // follow.
  log.clear();
  Tap({50, 50});
  EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:down", "A:up", "A:click"}));
}

TEST_F(PointerRoutingTest, EventsBubbleToTheNearestHandlerAbove) {
  std::vector<std::string> log;
  engine::Canvas* canvas = MakeCanvas("Canvas");
  engine::RectTransform* row = MakeElement("Row", canvas->Rect(), {0, 0}, {300, 100});
  row->Owner().AddComponent<Probe>(&log);
  MakeImage("Icon", row, {10, 10}, {50, 50});  // no handler of its own

  // The touch lands on "Icon", which covers 10 to 60 both ways. Having no handler, it passes the
  // events up to "Row", whose name appears in the list.
  events->PointerDown({20, 20});
  events->PointerUp({20, 20});
  EXPECT_EQ(log, (std::vector<std::string>{"Row:enter", "Row:down", "Row:up", "Row:click"}));
}

TEST_F(PointerRoutingTest, FingersAreTrackedApart) {
  std::vector<std::string> clicks;
  engine::Canvas* canvas = MakeCanvas("Canvas");
  MakeButton("left", canvas->Rect(), {0, 0}, {100, 100}, &clicks);
  MakeButton("right", canvas->Rect(), {200, 0}, {100, 100}, &clicks);
  // Two fingers are down at once, each with its own press. The second lifts first, so "right" is
  // clicked before "left"; a single shared press would lose one of them.
  events->PointerDown({50, 50}, 0);
  events->PointerDown({250, 50}, 1);
  EXPECT_TRUE(events->IsPointerDown(1));
  events->PointerUp({250, 50}, 1);
  events->PointerUp({50, 50}, 0);
  EXPECT_EQ(clicks, (std::vector<std::string>{"right", "left"}));
  // Finger 0 was lifted above and its press is used up, so the count stays at two.
  events->PointerUp({50, 50}, 0);  // a lift without a press is ignored
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(PointerRoutingTest, TheInputSourceFeedsPointersAtTheStartOfAFrame) {
  struct ScriptedTap : engine::IUiInputSource {
    int frame = 0;
    // Called once a frame: the press goes in on the first and the lift on the second, so the two
    // frames run below complete one click. Later frames would feed nothing.
    void Feed(engine::UiEventSystem& e) override {
      if (frame == 0) e.PointerDown({50, 50});
      if (frame == 1) e.PointerUp({50, 50});
      ++frame;
    }
  } source;
  std::vector<std::string> clicks;
  engine::Canvas* canvas = MakeCanvas("Canvas");
  MakeButton("button", canvas->Rect(), {0, 0}, {100, 100}, &clicks);
  events->SetInputSource(&source);
  world.RunFrames(2);
  // The source is a local while the event system belongs to the fixture, so it must be unhooked
  // before the test returns.
  events->SetInputSource(nullptr);
  EXPECT_EQ(clicks, std::vector<std::string>{"button"});
}

TEST_F(PointerRoutingTest, AlphaMultipliesDownTheHierarchy) {
  engine::Canvas* canvas = MakeCanvas("Canvas");
  engine::RectTransform* screen = MakeElement("Screen", canvas->Rect(), {0, 0}, {540, 960});
  engine::RectTransform* panel = MakeElement("Panel", screen, {0, 0}, {100, 100});
  engine::Image* icon = MakeImage("Icon", panel, {0, 0}, {10, 10});
  icon->SetColor({1, 1, 1, 0.8f});

  auto* outer = screen->Owner().AddComponent<engine::CanvasGroup>();
  auto* inner = panel->Owner().AddComponent<engine::CanvasGroup>();
  outer->SetAlpha(0.5f);
  inner->SetAlpha(0.5f);
  // Both groups count: 0.5 * 0.5 = 0.25. The icon's own colour alpha comes in only at drawing,
  // 0.25 * 0.8 = 0.2.
  EXPECT_FLOAT_EQ(icon->InheritedAlpha(), 0.25f);
  EXPECT_FLOAT_EQ(icon->DrawColor().a, 0.2f);

  // The inner group now stops the walk up, which leaves its own 0.5.
  inner->SetIgnoreParentGroups(true);
  EXPECT_FLOAT_EQ(icon->InheritedAlpha(), 0.5f);
  // Parents count again, so the 0.5 after the next step comes from the outer group and not from
  // this flag.
  inner->SetIgnoreParentGroups(false);
  inner->SetEnabled(false);  // a disabled group counts for nothing
  EXPECT_FLOAT_EQ(icon->InheritedAlpha(), 0.5f);
  outer->SetAlpha(3.0f);  // clamped
  // With the inner group disabled, the outer one's value, limited to 1, is all that is left.
  EXPECT_FLOAT_EQ(icon->InheritedAlpha(), 1.0f);
}

}  // namespace
