#include "engine/ui/UiEventSystem.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IUiInputSource.h"
#include "engine/ui/ViewportMask.h"

namespace engine {

UiEventSystem::UiEventSystem(World& world) : world_(&world) {
  canvases_.reserve(16);
}

UiEventSystem* UiEventSystem::Of(const World& world) {
  return world.GetService<UiEventSystem>();
}

namespace {
constexpr int kMaxDepth = 64;

// The path from the root down to `t` (at most kMaxDepth nodes, the deepest kept); its length.
int PathFromRoot(const Transform* t, const Transform* (&path)[kMaxDepth]) {
  int depth = 0;
  for (const Transform* p = t; p; p = p->Parent()) ++depth;
  int n = std::min(depth, kMaxDepth);
  for (const Transform* p = t; p && n > 0; p = p->Parent()) path[--n] = p;
  return std::min(depth, kMaxDepth);
}
template <typename List, typename T>
size_t IndexIn(const List& list, const T* item) {
  for (size_t i = 0; i < list.size(); ++i)
    if (&*list[i] == item) return i;
  return list.size();
}
// Whether a canvas draws `a` after `b`: it walks its tree drawing an object's graphics in
// component order, then its children in order.
bool DrawsAfter(const Graphic& a, const Graphic& b) {
  if (&a.Owner() == &b.Owner()) {
    const auto& comps = a.Owner().Components();
    return IndexIn(comps, &a) > IndexIn(comps, &b);
  }
  const Transform* pa[kMaxDepth];
  const Transform* pb[kMaxDepth];
  const int na = PathFromRoot(&a.GetTransform(), pa);
  const int nb = PathFromRoot(&b.GetTransform(), pb);
  int i = 0;
  while (i < na && i < nb && pa[i] == pb[i]) ++i;
  if (i == nb) return true;  // b's object is an ancestor of a's
  if (i == na || i == 0) return false;
  const auto& siblings = pa[i - 1]->Children();
  return IndexIn(siblings, pa[i]) > IndexIn(siblings, pb[i]);
}
}  // namespace

Graphic* UiEventSystem::Raycast(const Vec2& screen) {
  // Only the graphics under the touch are put in draw order; the one drawn on top wins.
  Canvas::CollectRootCanvases(*world_, canvases_);
  Graphic* top = nullptr;
  size_t topCanvas = 0;
  for (Graphic* g : world_->Registered<Graphic>()) {
    if (!g->RaycastTarget() || !g->IsActiveAndEnabled() || !g->Raycast(screen)) continue;
    const size_t canvas = IndexIn(canvases_, g->RootCanvas());
    if (canvas == canvases_.size() || !CanvasGroup::AllowsRaycasts(g->Owner())) continue;
    if (!ViewportMask::Shows(g->Owner(), screen)) continue;
    if (!top || canvas > topCanvas || (canvas == topCanvas && DrawsAfter(*g, *top))) {
      top = g;
      topCanvas = canvas;
    }
  }
  return top;
}

UiEventSystem::Pointer* UiEventSystem::FindPointer(int id, bool create) {
  for (Pointer& p : pointers_)
    if (p.id == id) return &p;
  if (!create) return nullptr;
  for (Pointer& p : pointers_) {
    if (p.id == -1) {
      p = Pointer{};
      p.id = id;
      return &p;
    }
  }
  return nullptr;  // more fingers than any phone reports; ignore the extra one
}

PointerEventData UiEventSystem::MakeData(const Pointer& p, const Vec2& screen,
                                         SceneObject* target) const {
  PointerEventData data;
  data.pointerId = p.id;
  data.position = screen;
  data.pressPosition = p.pressPosition;
  data.delta = screen - p.lastPosition;
  data.target = target;
  return data;
}

namespace {
// Calls every usable handler of I on `object` itself (enter and exit do not bubble: each object
// along the changed part of the chain hears about it once).
template <typename I, typename Fn>
void SendToObject(SceneObject& object, Fn&& fn) {
  const auto& comps = object.Components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (auto* h = dynamic_cast<I*>(c); h && c->IsActiveAndEnabled() && !c->IsDestroyRequested())
      fn(*h);
  }
}
bool IsSelfOrAncestor(const Transform* ancestor, const Transform* t) {
  for (; t; t = t->Parent())
    if (t == ancestor) return true;
  return false;
}
}  // namespace

void UiEventSystem::UpdateHover(Pointer& p, SceneObject* now, const PointerEventData& data) {
  SceneObject* before = p.hovered.Get();
  if (before == now) return;
  p.hovered.Reset(now);
  const Transform* nowT = now ? &now->GetTransform() : nullptr;
  const Transform* beforeT = before ? &before->GetTransform() : nullptr;
  // Leave everything on the old chain that is not also on the new one, innermost first.
  for (Transform* t = before ? &before->GetTransform() : nullptr; t; t = t->Parent()) {
    if (IsSelfOrAncestor(t, nowT)) break;
    SendToObject<IPointerExitHandler>(t->Object(), [&](auto& h) { h.OnPointerExit(data); });
  }
  for (Transform* t = now ? &now->GetTransform() : nullptr; t; t = t->Parent()) {
    if (IsSelfOrAncestor(t, beforeT)) break;
    SendToObject<IPointerEnterHandler>(t->Object(), [&](auto& h) { h.OnPointerEnter(data); });
  }
}

void UiEventSystem::PointerDown(const Vec2& screen, int pointerId) {
  Pointer* p = FindPointer(pointerId, true);
  if (!p) return;
  Graphic* hit = Raycast(screen);
  SceneObject* target = hit ? &hit->Owner() : nullptr;
  p->pressed = true;
  p->pressPosition = screen;
  p->lastPosition = screen;
  const PointerEventData data = MakeData(*p, screen, target);
  UpdateHover(*p, target, data);
  p->upHandler.Reset(FindHandler<IPointerUpHandler>(target));
  p->clickHandler.Reset(FindHandler<IPointerClickHandler>(target));
  p->dragHandler.Reset(FindHandler<IDragHandler>(target));
  p->dragging = false;
  if (ITextInputHandler* selected = TextTarget();
      selected &&
      dynamic_cast<ITextInputHandler*>(FindHandler<ITextInputHandler>(target)) != selected) {
    selected_.Reset(nullptr);
    selected->OnDeselect();
  }
  if (Component* down = FindHandler<IPointerDownHandler>(target))
    dynamic_cast<IPointerDownHandler*>(down)->OnPointerDown(data);
}

void UiEventSystem::PointerMove(const Vec2& screen, int pointerId) {
  Pointer* p = FindPointer(pointerId, true);
  if (!p) return;
  Graphic* hit = Raycast(screen);
  SceneObject* target = hit ? &hit->Owner() : nullptr;
  UpdateHover(*p, target, MakeData(*p, screen, target));
  if (p->pressed) Drag(*p, screen, target);
}

void UiEventSystem::Drag(Pointer& p, const Vec2& screen, SceneObject* target) {
  Component* handler = p.dragHandler.Get();
  if (!Usable(handler)) return;
  if (!p.dragging) {
    if (glm::length(screen - p.pressPosition) < kDragThreshold) return;
    p.dragging = true;
    // The drag starts from the press, so the handler sees the whole way moved.
    p.lastPosition = p.pressPosition;
    if (auto* begin = dynamic_cast<IBeginDragHandler*>(handler))
      begin->OnBeginDrag(MakeData(p, screen, target));
  }
  const PointerEventData data = MakeData(p, screen, target);
  p.lastPosition = screen;
  if (data.delta != Vec2(0, 0)) dynamic_cast<IDragHandler*>(handler)->OnDrag(data);
}

void UiEventSystem::PointerUp(const Vec2& screen, int pointerId) {
  Pointer* p = FindPointer(pointerId, false);
  if (!p || !p->pressed) return;
  Graphic* hit = Raycast(screen);
  SceneObject* target = hit ? &hit->Owner() : nullptr;
  if (p->pressed && glm::length(screen - p->lastPosition) > 0) Drag(*p, screen, target);
  const PointerEventData data = MakeData(*p, screen, target);
  p->pressed = false;
  if (p->dragging) {
    if (auto* end = dynamic_cast<IEndDragHandler*>(p->dragHandler.Get());
        end && Usable(p->dragHandler.Get()))
      end->OnEndDrag(data);
  }
  if (Component* up = p->upHandler.Get(); Usable(up))
    dynamic_cast<IPointerUpHandler*>(up)->OnPointerUp(data);
  Component* click = p->clickHandler.Get();
  const bool clicked =
      !p->dragging && click && Usable(click) && FindHandler<IPointerClickHandler>(target) == click;
  if (clicked) dynamic_cast<IPointerClickHandler*>(click)->OnPointerClick(data);
  // A lifted finger is no longer over anything. A press ends in a click or in an exit, never
  // both, so that elements counting presses see each one end once.
  if (!clicked) UpdateHover(*p, nullptr, data);
  *p = Pointer{};
}

bool UiEventSystem::IsPointerDown(int pointerId) const {
  for (const Pointer& p : pointers_)
    if (p.id == pointerId) return p.pressed;
  return false;
}

void UiEventSystem::Select(Component* handler) {
  ITextInputHandler* before = TextTarget();
  if (before && before != dynamic_cast<ITextInputHandler*>(handler)) before->OnDeselect();
  selected_.Reset(dynamic_cast<ITextInputHandler*>(handler) ? handler : nullptr);
}

ITextInputHandler* UiEventSystem::TextTarget() const {
  return dynamic_cast<ITextInputHandler*>(Selected());
}

void UiEventSystem::TextInput(std::string_view text) {
  if (ITextInputHandler* h = TextTarget(); h && !text.empty()) h->OnTextInput(text);
}

void UiEventSystem::Composition(std::string_view text) {
  if (ITextInputHandler* h = TextTarget()) h->OnComposition(text);
}

void UiEventSystem::Backspace() {
  if (ITextInputHandler* h = TextTarget()) h->OnBackspace();
}

void UiEventSystem::Submit() {
  if (ITextInputHandler* h = TextTarget()) h->OnSubmit();
}

void UiEventSystem::Process() {
  Canvas::RefreshRootCanvases(*world_);
  if (source_) source_->Feed(*this);
}

}  // namespace engine
