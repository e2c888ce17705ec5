/*
 * Turns anchors, pivot, size delta and anchored position into a local rectangle and a Transform
 * position. Rectangles are worked out on demand: Rect() needs Size(), which needs the parent's
 * Rect(), and so on up to an element that measures against the screen. Positions are pushed
 * instead: a setter reads back any outside move, changes its field, then has ApplyLayout write the
 * local position. One epoch counter, shared by every rect transform, marks kept rectangles as
 * stale.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"

namespace engine {

// Starts above every kept rectangle's zero, so that nothing counts as worked out before it is.
uint64_t RectTransform::rectEpoch_ = 1;

RectTransform::RectTransform() {
  ForgetRects();
}
RectTransform::~RectTransform() {
  ForgetRects();
}

RectTransform* RectTransform::Create(World& world, std::string name, RectTransform* parent) {
  SceneObject* obj =
      world.CreateObject(std::move(name), parent ? &parent->GetTransform() : nullptr);
  auto* rect = obj->AddComponent<RectTransform>();
  rect->SetAnchoredPosition({0.0f, 0.0f});
  return rect;
}

// Looks at the direct parent only: below a plain object, an element is laid out against the
// screen.
RectTransform* RectTransform::ParentRectTransform() const {
  Transform* parent = GetTransform().Parent();
  return parent ? parent->Object().GetComponent<RectTransform>() : nullptr;
}

UiRect RectTransform::ParentRect() const {
  if (const RectTransform* parent = ParentRectTransform()) return parent->Rect();
  return {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

Vec2 RectTransform::Size() const {
  const UiRect parent = ParentRect();
  // A parent 400 wide with anchors 0.25 to 0.75 and a delta of 20 gives 220. Equal anchors leave
  // the delta alone as the size.
  return parent.Size() * (anchorMax_ - anchorMin_) + sizeDelta_;
}

UiRect RectTransform::Rect() const {
  // Asked many times a frame (layout, raycasts, drawing), each walking to the root otherwise.
  const uint64_t version = GetTransform().Version();
  const Screen::Size screen = Screen::Dimensions();
  const int width = screen.width, height = screen.height;
  if (kept_.epoch == rectEpoch_ && kept_.version == version && kept_.screenWidth == width &&
      kept_.screenHeight == height)
    return kept_.rect;
  const Vec2 size = Size();
  // The pivot is the local origin: size 100 by 40 with pivot (0.5, 0) starts at (-50, 0).
  kept_ = {rectEpoch_, version, width, height,
           UiRect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y}};
  return kept_.rect;
}

Vec2 RectTransform::AnchorReference() const {
  const UiRect parent = ParentRect();
  const Vec2 lo = parent.Min() + parent.Size() * anchorMin_;
  const Vec2 hi = parent.Min() + parent.Size() * anchorMax_;
  return lo + (hi - lo) * pivot_;
}

// Must run before anchors, pivot or size change, since the offset is measured from the reference
// point they give.
void RectTransform::SyncFromTransform() const {
  const Vec3 local = GetTransform().LocalPosition();
  const Vec2 xy(local.x, local.y);
  if (applied_ && xy == appliedLocal_) return;
  anchoredPosition_ = xy - AnchorReference();
  appliedLocal_ = xy;
  applied_ = true;
}

Vec2 RectTransform::AnchoredPosition() const {
  SyncFromTransform();
  return anchoredPosition_;
}

void RectTransform::ApplyLayout(bool recursive) {
  SyncFromTransform();
  Transform& t = GetTransform();
  const Vec2 xy = AnchorReference() + anchoredPosition_;
  const Vec3 local = t.LocalPosition();
  if (local.x != xy.x || local.y != xy.y) t.SetLocalPosition({xy.x, xy.y, local.z});
  // Recorded so that the next sync does not take this write for an outside move.
  appliedLocal_ = xy;
  if (!recursive) return;
  for (Transform* child : t.Children())
    if (auto* rect = child->Object().GetComponent<RectTransform>()) rect->ApplyLayout(true);
}

void RectTransform::SetAnchoredPosition(const Vec2& v) {
  // Without this, the first sync inside ApplyLayout would overwrite v with the offset read from
  // the Transform. Children need no new layout, as their parent rectangle does not depend on
  // position.
  SyncFromTransform();
  anchoredPosition_ = v;
  ApplyLayout();
}

void RectTransform::SetAnchorMin(const Vec2& v) {
  SetAnchors(v, anchorMax_);
}
void RectTransform::SetAnchorMax(const Vec2& v) {
  SetAnchors(anchorMin_, v);
}

void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
  SyncFromTransform();
  // Anchors moved together (a marker sliding along a bar) leave every size as it was.
  if (max - min != anchorMax_ - anchorMin_) ForgetRects();
  anchorMin_ = min;
  anchorMax_ = max;
  ApplyLayout(true);
}

void RectTransform::SetPivot(const Vec2& v) {
  SyncFromTransform();
  // The size stays, but the rectangle shifts around its origin, which moves the children's
  // reference points too.
  if (pivot_ != v) ForgetRects();
  pivot_ = v;
  ApplyLayout(true);
}

void RectTransform::SetSizeDelta(const Vec2& v) {
  SyncFromTransform();
  if (sizeDelta_ != v) ForgetRects();
  sizeDelta_ = v;
  ApplyLayout(true);
}

void RectTransform::StretchToParent() {
  SyncFromTransform();
  ForgetRects();
  anchorMin_ = {0.0f, 0.0f};
  anchorMax_ = {1.0f, 1.0f};
  sizeDelta_ = {0.0f, 0.0f};
  anchoredPosition_ = {0.0f, 0.0f};
  ApplyLayout(true);
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
  const UiRect r = Rect();
  const Transform& t = GetTransform();
  out[0] = t.TransformPoint({r.XMin(), r.YMin(), 0.0f});
  out[1] = t.TransformPoint({r.XMin(), r.YMax(), 0.0f});
  out[2] = t.TransformPoint({r.XMax(), r.YMax(), 0.0f});
  out[3] = t.TransformPoint({r.XMax(), r.YMin(), 0.0f});
}

UiRect RectTransform::WorldRect() const {
  Vec3 c[4];
  GetWorldCorners(c);
  // Starts from a real corner, as zero would stretch the bounds to the origin. A square of side
  // 100 turned by 45 degrees gives bounds about 141 wide.
  Vec2 lo(c[0]), hi(c[0]);
  for (const Vec3& p : c) {
    lo = glm::min(lo, Vec2(p));
    hi = glm::max(hi, Vec2(p));
  }
  return UiRect::MinMax(lo, hi);
}

bool RectTransform::ContainsScreenPoint(const Vec2& screen) const {
  const Transform& t = GetTransform();
  // Screen rays run along z, so meet the element on its own plane depth.
  const Vec3 local = t.InverseTransformPoint({screen.x, screen.y, t.Position().z});
  return Rect().Contains({local.x, local.y});
}

}  // namespace engine
