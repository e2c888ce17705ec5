/*
 * Measures a group's children, then places them. LateUpdate compares a signature with the one
 * saved by the last layout; a difference, or a changed setting, sends Rebuild up to the outermost
 * group of the chain, whose LayOut recurses back down. LayOut calls Arrange once to measure and
 * once to place, with origin_ set in between. ForEachChild feeds both passes and the signature, so
 * they agree on which children count.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
LayoutGroup* GroupOf(const SceneObject& object) {
  LayoutGroup* g = object.GetComponent<LayoutGroup>();
  return g && g->Enabled() ? g : nullptr;
}

// Each step depends on the hash so far, so order matters as well as values.
void Mix(uint64_t& h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}
// Hashes the exact bits, so even a tiny change counts as one.
void Mix(uint64_t& h, float f) {
  Mix(h, static_cast<uint64_t>(std::bit_cast<uint32_t>(f)));
}
void Mix(uint64_t& h, Vec2 v) {
  Mix(h, v.x);
  Mix(h, v.y);
}
}  // namespace

template <typename Fn>
void LayoutGroup::ForEachChild(Fn&& fn) const {
  for (Transform* t : GetTransform().Children()) {
    SceneObject& child = t->Object();
    if (!child.ActiveSelf()) continue;
    auto* rect = child.GetComponent<RectTransform>();
    if (!rect) continue;
    Vec2 size = rect->Size();
    if (const auto* e = child.GetComponent<LayoutElement>(); e && e->Enabled()) {
      if (e->IgnoreLayout()) continue;
      if (e->PreferredWidth() >= 0) size.x = e->PreferredWidth();
      if (e->PreferredHeight() >= 0) size.y = e->PreferredHeight();
    }
    fn(*rect, size);
  }
}

// Relies on the enum listing three columns per row: MiddleRight is 5, giving x = 2 * 0.5 = 1 and y
// = 1 * 0.5 = 0.5.
Vec2 LayoutGroup::AlignFactors() const {
  const int i = static_cast<int>(alignment_);
  return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}

void LayoutGroup::Place(RectTransform& rect, Vec2 size, Vec2 offset) const {
  const Vec2 pivot = rect.Pivot();
  const Vec2 topLeft = origin_ + Vec2(offset.x, -offset.y);
  if (rect.AnchorMin() != Vec2(0, 1) || rect.AnchorMax() != Vec2(0, 1))
    rect.SetAnchors({0, 1}, {0, 1});
  if (rect.SizeDelta() != size) rect.SetSizeDelta(size);
  // From the top-left corner to the pivot, with y pointing up. Corner (10, -60), size (100, 40)
  // and a centred pivot give (60, -80).
  const Vec2 anchored(topLeft.x + pivot.x * size.x, topLeft.y - (1 - pivot.y) * size.y);
  if (rect.AnchoredPosition() != anchored) rect.SetAnchoredPosition(anchored);
}

uint64_t LayoutGroup::Signature() const {
  uint64_t h = 1469598103934665603ull;
  if (const auto* rect = GetComponent<RectTransform>()) Mix(h, rect->Size());
  ForEachChild([&](RectTransform& rect, Vec2 size) {
    // The address makes a replaced or reordered child show up even when the sizes match.
    Mix(h, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&rect)));
    Mix(h, size);
    // Includes the position, so a child moved by other code is put back at the next check.
    Mix(h, rect.AnchoredPosition());
  });
  return h;
}

void LayoutGroup::LateUpdate() {
  if (!dirty_ && Signature() == signature_) return;
  Rebuild();
}

void LayoutGroup::Rebuild() {
  // The outermost group of the chain: a change inside may resize every group around it.
  LayoutGroup* top = this;
  for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
    LayoutGroup* g = GroupOf(t->Object());
    // A parent without an active group ends the chain; groups further up are left alone.
    if (!g || !g->IsActiveAndEnabled()) break;
    top = g;
  }
  top->LayOut();
}

void LayoutGroup::LayOut() {
  // Inner groups first, so their sizes are known here.
  for (Transform* t : GetTransform().Children())
    if (LayoutGroup* g = GroupOf(t->Object()); g && t->Object().ActiveSelf()) g->LayOut();
  auto* rect = GetComponent<RectTransform>();
  if (!rect) return;
  ++passes_;
  const Vec2 pad(padding_.left + padding_.right, padding_.top + padding_.bottom);
  const Vec2 content = Arrange(false, glm::max(rect->Size() - pad, Vec2(0, 0)));
  preferred_ = content + pad;
  if (fitWidth_ || fitHeight_) {
    // Inverse of RectTransform::Size: the anchors' share of the parent is taken off. With a parent
    // 400 wide, anchors 0 to 1 and a preferred width of 250, the delta is -150.
    const Vec2 parent = rect->ParentRect().Size() * (rect->AnchorMax() - rect->AnchorMin());
    Vec2 delta = rect->SizeDelta();
    if (fitWidth_) delta.x = preferred_.x - parent.x;
    if (fitHeight_) delta.y = preferred_.y - parent.y;
    if (delta != rect->SizeDelta()) rect->SetSizeDelta(delta);
  }
  // Read again because fitting may have just changed the size. Free space is clamped at zero, so
  // content that is too big starts at the padding instead of shifting out past it.
  const Vec2 inner = glm::max(rect->Size() - pad, Vec2(0, 0));
  const Vec2 free = glm::max(inner - content, Vec2(0, 0));
  const Vec2 align = AlignFactors();
  // Children are anchored at the top-left corner, so their places count from there.
  origin_ = Vec2(padding_.left + free.x * align.x, -padding_.top - free.y * align.y);
  Arrange(true, inner);
  dirty_ = false;
  // Taken after placing, because it covers sizes and positions that Arrange writes; an earlier
  // value would trigger another layout next frame.
  signature_ = Signature();
}

Vec2 LinearLayoutGroup::Arrange(bool place, Vec2 inner) {
  const int axis = vertical_ ? 1 : 0;
  const int cross = 1 - axis;
  Vec2 content(0, 0);
  int n = 0;
  ForEachChild([&](RectTransform&, Vec2 size) {
    if (controlCross_) size[cross] = inner[cross];
    // Spacing goes between children only: 50, 30 and 20 with spacing 10 make 120, placed at 0, 60
    // and 100.
    content[axis] += size[axis] + (n > 0 ? spacing_ : 0);
    content[cross] = std::max(content[cross], size[cross]);
    ++n;
  });
  if (!place) return content;
  const float crossAlign = AlignFactors()[cross];
  float along = 0;
  ForEachChild([&](RectTransform& rect, Vec2 size) {
    if (controlCross_) size[cross] = inner[cross];
    Vec2 offset(0, 0);
    offset[axis] = along;
    // Aligns each child within the widest or tallest one; LayOut has already aligned the block as
    // a whole.
    offset[cross] = (content[cross] - size[cross]) * crossAlign;
    Place(rect, size, offset);
    along += size[axis] + spacing_;
  });
  return content;
}

Vec2 GridLayoutGroup::Arrange(bool place, Vec2 inner) {
  int n = 0;
  ForEachChild([&](RectTransform&, Vec2) { ++n; });
  int columns = columns_;
  if (columns <= 0) {
    const float step = cellSize_.x + spacing_.x;
    // The last column needs no spacing after it, hence the added one: width 320, cells of 100 and
    // spacing 10 give 330 / 110 = 3 columns.
    columns = step > 0 ? static_cast<int>(std::floor((inner.x + spacing_.x) / step)) : 1;
  }
  // Capped at the child count so a short row is aligned by its real width, and at least 1 because
  // it divides below.
  columns = std::max(1, std::min(columns, std::max(n, 1)));
  // Rounds up: 7 children in 3 columns take 3 rows, and no children take none.
  const int rows = (n + columns - 1) / columns;
  const Vec2 content(columns * cellSize_.x + (columns - 1) * spacing_.x,
                     rows > 0 ? rows * cellSize_.y + (rows - 1) * spacing_.y : 0);
  if (!place) return content;
  int i = 0;
  ForEachChild([&](RectTransform& rect, Vec2) {
    const Vec2 cell(static_cast<float>(i % columns), static_cast<float>(i / columns));
    Place(rect, cellSize_, cell * (cellSize_ + spacing_));
    ++i;
  });
  return content;
}

}  // namespace engine
