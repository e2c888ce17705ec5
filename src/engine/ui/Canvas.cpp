/*
 * Keeps the enabled canvases of each world in a list and tells which of them are roots, so that a
 * frame can re-lay them after a resize and draw them in order. OnEnable and OnDisable maintain the
 * list, and RefreshRootCanvases and CollectRootCanvases read it. Both depend on IsRootCanvas,
 * whose kept answer lapses when the canvas generation or the transform's version moves.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
struct CanvasList {
  std::vector<Canvas*> canvases;
};
std::vector<Canvas*>& EnabledCanvases(World& world) {
  return world.Local<CanvasList>().canvases;
}
uint64_t nextSerial = 1;
}  // namespace

// Starts above every kept answer's zero.
uint64_t Canvas::generation_ = 1;

Canvas::Canvas() {
  ++generation_;
}

Canvas::~Canvas() {
  ++generation_;
  // Needed even after OnDisable has run: a pointer left in the list would dangle, and erasing an
  // absent one does nothing.
  std::erase(EnabledCanvases(GetWorld()), this);
}

void Canvas::Awake() {
  serial_ = nextSerial++;
  RectTransform* rect = GetComponent<RectTransform>();
  if (!rect) rect = Owner().AddComponent<RectTransform>();
  if (IsRootCanvas()) RefreshScreenSize();
}

void Canvas::OnEnable() {
  auto& list = EnabledCanvases(GetWorld());
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Canvas::OnDisable() {
  std::erase(EnabledCanvases(GetWorld()), this);
}

RectTransform* Canvas::Rect() const {
  return GetComponent<RectTransform>();
}

bool Canvas::IsRootCanvas() const {
  const uint64_t version = GetTransform().Version();
  // Both keys must match. Kept generations begin at 0 and the counter at 1, so the first call
  // works the answer out.
  if (rootGeneration_ == generation_ && rootVersion_ == version) return root_;
  root_ = true;
  // Starts at the parent, since this canvas would otherwise find itself. Whether a canvas above is
  // enabled is not asked.
  for (Transform* t = GetTransform().Parent(); t && root_; t = t->Parent())
    if (t->Object().GetComponent<Canvas>()) root_ = false;
  rootGeneration_ = generation_;
  rootVersion_ = version;
  return root_;
}

void Canvas::RefreshScreenSize() {
  // The sizes begin at 0, so the call from Awake lays out a root canvas on any real screen.
  if (laidOutWidth_ == Screen::Width() && laidOutHeight_ == Screen::Height()) return;
  laidOutWidth_ = Screen::Width();
  laidOutHeight_ = Screen::Height();
  RectTransform* rect = Rect();
  if (!rect) return;
  // A root canvas covers the screen (in reference units when it has a scaler); a nested one is
  // laid out like any other element.
  if (IsRootCanvas()) {
    if (auto* scaler = GetComponent<CanvasScaler>())
      scaler->Apply(*rect);
    else
      rect->StretchToParent();
  }
  rect->ApplyLayout(true);
}

void Canvas::RefreshRootCanvases(const World& world) {
  const CanvasList* list = world.FindLocal<CanvasList>();
  if (!list) return;
  const int width = Screen::Width(), height = Screen::Height();
  // Looked at every frame; a resize is rare, so the common case is one compare per canvas.
  for (size_t i = 0; i < list->canvases.size(); ++i) {
    // Fetched by index with the size read anew each turn, so a canvas appended during a re-layout
    // cannot invalidate the walk.
    Canvas* c = list->canvases[i];
    if (c->laidOutWidth_ == width && c->laidOutHeight_ == height) continue;
    // A canvas skipped here keeps its old size on record and is compared again on the next call,
    // which catches it up once it is enabled.
    if (!c->IsActiveAndEnabled() || c->IsDestroyRequested() || !c->IsRootCanvas()) continue;
    c->RefreshScreenSize();
  }
}

void Canvas::Collect(const Transform& t, std::vector<Graphic*>& out) {
  const SceneObject& obj = t.Object();
  // An inactive object ends the descent, so nothing below it is visited.
  if (!obj.ActiveInHierarchy()) return;
  for (const auto& c : obj.Components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (g && g->Enabled() && !g->IsDestroyRequested()) out.push_back(g);
  }
  // Parents are added before their children and siblings in order, which gives back to front.
  // Nested canvases are not a boundary: their graphics join the same list.
  for (const Transform* child : t.Children()) Collect(*child, out);
}

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const {
  Collect(GetTransform(), out);
}

void Canvas::CollectRootCanvases(const World& world, std::vector<Canvas*>& out) {
  out.clear();
  const CanvasList* list = world.FindLocal<CanvasList>();
  if (!list) return;
  for (Canvas* c : list->canvases) {
    if (!c->IsActiveAndEnabled() || c->IsDestroyRequested()) continue;
    if (c->IsRootCanvas()) out.push_back(c);
  }
  std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
    // std::sort may reorder equals, so the serial settles ties. Orders 0, 5, 0 with serials 3, 1,
    // 2 come out as serials 2, 3, 1.
    return a->serial_ < b->serial_;
  });
}

}  // namespace engine
